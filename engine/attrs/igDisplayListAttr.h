// An attribute that stands for an ordered list of other attributes. Applied
// uncompiled, it applies each of them in turn; configured with a compile
// mode, it turns them into a byte stream of inline records (and pointer
// records for attributes without an inline form) that replays straight into
// the rendering context.
#pragma once

#include <cstdint>

#include "engine/attrs/igAttr.h"
#include "engine/attrs/igDisplayListWriter.h"

namespace Gap::Core {
class igMetaEnum;
}

namespace Gap::Attrs {

class igAttrList;
class igNonRefCountedAttrList;

class igDisplayListAttr : public igAttr {
  IG_DECLARE_META(igDisplayListAttr)

 public:
  static Core::igMetaEnum* getIG_DISPLAY_LIST_ATTR_COMPILE_MODEMetaEnum();

  // Uncompiled: applies every attribute of `_contents` in order. Compiled:
  // replays the stream within its block. Counts statistics 0, 1, 2, 4, 5, 6,
  // 8 and 13; nested applications count their time once, in the outermost.
  void apply(Gfx::igVisualContext* context) override;
  // Empties `_contents` and clears `_configured`; the stream and its counts
  // stay, so a later configuration does not compile again.
  void releaseResources() override;
  // Configures every attribute of the list and compiles it as
  // `_compileState` asks; runs once. A record that fails turns the list back
  // into an uncompiled one with `_contents` and `_sourceAttr` intact (only
  // the stream, the counts and a render list go). LOWLEVEL then replays
  // the stream once into a render list of the context; when that list
  // records, the stream is freed, `_contents` emptied and applications call
  // the list.
  void configure(Gfx::igVisualContext* context) override;
  // A display list cannot be recorded into another: false.
  bool recordToDisplayList(igDisplayListWriter* writer) override;

  // Answers the n-th matrix (from 0) of a channel (0 projection, 1
  // model-view, 2 + unit texture, 10 blend matrices): in the render list (on
  // a PSP context), the compiled stream, or, uncompiled, the matrix field of
  // the n-th attribute of the channel's class in `_contents` (channel 2 only:
  // texture matrices; another channel: model-view; for the blend matrices
  // their block). Null when there is none, or when a compiled list kept
  // neither form.
  char* findMatrix(int channel, int n);

  // Frees the stream and counts, drops `_sourceAttr` and destroys the render
  // list in `_vc` (the handle becomes -1).
  void userRelease() override;
  // A stream read from a file is moved into a 16-byte aligned block and
  // checked; a failing one is dropped with a warning and the list reads as
  // uncompiled.
  void userResolve() override;
  // The copy's `_contents` list the copies its own `_sourceAttr` holds, in
  // the source's order; an attribute the source's `_sourceAttr` does not
  // hold is shared, as the uncounted reference it is.
  void userDeepCopy(Core::igObject* source) override;
  // Bytes the stream's block holds; 0 without a stream.
  int streamSize();

  Gfx::igVisualContext* _vc;
  igNonRefCountedAttrList* _contents;
  char* _attributeArray;
  int _attributeCount;
  igAttrList* _sourceAttr;
  IG_DISPLAY_LIST_ATTR_COMPILE_MODE _compileState;
  int _renderListHandle;
  char* _statisticArray;
  bool _configured;

 private:
  // Frees the stream and the counts.
  void dropStream();
  // Destroys the render list in `_vc`; the handle becomes -1.
  void dropRenderList();
  // Writes `_contents` into a new stream of `estimate` bytes; see configure.
  void compile(int estimate);
  // The matrix search of an uncompiled list.
  char* findContentsMatrix(int channel, int n);
  // Turns the compiled stream into a render list of the context.
  void compileRenderList(Gfx::igVisualContext* context);
};

}  // namespace Gap::Attrs
