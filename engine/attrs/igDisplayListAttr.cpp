/*
 * Runs an ordered list of attributes, either one by one or from a compiled form. `configure`
 * prepares the attributes and, when a compile mode is set, has `compile` write them into a byte
 * stream; the low-level mode then replays that stream into a render list of the context. `apply`
 * and `findMatrix` use the render list first, then the stream, and use `_contents` only while
 * `_compileState` is NONE. `_contents` holds uncounted references, and `_sourceAttr` is what keeps
 * the attributes alive, so the order in which the two are changed matters. A failed compile or a
 * stream that fails its check on loading sets the state back to NONE.
 */
#include "engine/attrs/igDisplayListAttr.h"

#include <cstring>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igConsoleContext.h"
#include "engine/attrs/igDisplayListReplay.h"
#include "engine/attrs/igDisplayListStream.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igWriteAsDefault.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Attrs {

using namespace Core;

namespace {

// Set while an application is timed, so that nested lists count their time
// once, in the outermost call.
bool displayListTimed = false;

// Room for the four int32 counts that `apply` reads: 4 x 4 = 16 bytes. Both places must change
// together.
constexpr int kStatisticBytes = 16;

void addStatistic(int id, int64_t amount) {
  if (int64_t* counter = igAttr::statisticCounter(id)) *counter += amount;
}

// Removes the first occurrence of the object; nothing when absent.
void removeFirst(igNonRefCountedAttrList* list, igObject* object) {
  // Stops at the first match, so an attribute listed twice loses one entry per call. Returning at
  // once also means the shifted indices after `removeAt` are never used.
  for (int i = 0; i < list->getCount(); ++i) {
    if (list->get(i) == object) {
      list->removeAt(i);
      return;
    }
  }
}

bool holdsPointerRecords(const char* stream, int size) {
  // The stream is walked record by record, because a payload byte may happen to equal the pointer
  // opcode.
  igDisplayListStreamReader reader(stream, size);
  igDisplayListRecord record;
  while (reader.next(record))
    if (record.op == kDLOpPointer) return true;
  return false;
}

// Pointer records hold this process's addresses, so a stream with them is
// not written: the list goes to files uncompiled, without its stream and
// counts, and reads back as uncompiled.
bool isWrittenUncompiled(igObject* object, igMetaField* field) {
  static const char* const kCompiledFields[] = {"_attributeArray", "_attributeCount", "_compileState",
                                                "_statisticArray"};
  auto* list = static_cast<igDisplayListAttr*>(object);
  // A stream made only of inline records holds no addresses and is written as it is.
  if (!list->_attributeArray || !holdsPointerRecords(list->_attributeArray, list->streamSize())) return false;
  const char* name = field->getFieldName();
  for (const char* compiled : kCompiledFields)
    if (name && std::strcmp(name, compiled) == 0) return true;
  return false;
}

void setupDisplayListFields() { igSetWriteAsDefaultRule(&igDisplayListAttr::_Meta, &isWrittenUncompiled); }

}  // namespace

igMetaEnum* igDisplayListAttr::getIG_DISPLAY_LIST_ATTR_COMPILE_MODEMetaEnum() {
  static igMetaEnum* kept = nullptr;
  static const igMetaEnumRow rows[] = {
      IG_ENUMERATOR(IG_DISPLAY_LIST_ATTR_COMPILE_NONE),
      IG_ENUMERATOR(IG_DISPLAY_LIST_ATTR_COMPILE_ATTRIBUTE),
      IG_ENUMERATOR(IG_DISPLAY_LIST_ATTR_COMPILE_VISUALCONTEXT),
      IG_ENUMERATOR(IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL),
  };
  if (!kept) kept = igMetaEnum::create("IG_DISPLAY_LIST_ATTR_COMPILE_MODE", rows);
  return kept;
}

// `_vc`, `_renderListHandle` and `_configured` are transient because they describe a live context.
// A list read from a file therefore starts with handle -1 and is configured again.
IG_FIELDS(igDisplayListAttr) = {
    IG_FIELD(igRawRefMetaField, _vc).transient().deepCopy(igMetaField::kCopyBits),
    IG_FIELD(igObjectRefMetaField, _contents).constructed(),
    IG_FIELD(igMemoryRefMetaField, _attributeArray).element<igCharMetaField>(),
    IG_FIELD(igIntMetaField, _attributeCount),
    IG_FIELD(igObjectRefMetaField, _sourceAttr),
    IG_FIELD(igEnumMetaField, _compileState)
        .metaEnum(&igDisplayListAttr::getIG_DISPLAY_LIST_ATTR_COMPILE_MODEMetaEnum, IG_DISPLAY_LIST_ATTR_COMPILE_NONE),
    IG_FIELD(igIntMetaField, _renderListHandle).value(-1).transient(),
    IG_FIELD(igMemoryRefMetaField, _statisticArray).element<igCharMetaField>(),
    IG_FIELD(igBoolMetaField, _configured).transient(),
};
IG_DEFINE_META(igDisplayListAttr, igAttr, .fields = &igDisplayListAttr::_fields, .fieldSetup = &setupDisplayListFields,
               .libraryGuard = &igAttrsLibraryGuard)

void igDisplayListAttr::userDeepCopy(Core::igObject* source) {
  igAttr::userDeepCopy(source);
  auto* from = static_cast<igDisplayListAttr*>(source);
  if (from == this || !_contents || !from->_contents || !from->_sourceAttr || !_sourceAttr) return;
  for (int i = 0; i < _contents->getCount() && i < from->_contents->getCount(); ++i) {
    // Position links the two lists. If the source's `_sourceAttr` is [A, B, C] and its `_contents`
    // is [C, A], entry 0 is found at 2 and becomes the copy's third attribute, and entry 1 is
    // found at 0 and becomes its first.
    const int held = from->_sourceAttr->indexOf(from->_contents->get(i));
    if (held < 0 || held >= _sourceAttr->getCount()) continue;
    _contents->set(i, _sourceAttr->get(held));
  }
}

// This is the size of the allocated block, not a count of the bytes written; the end opcode marks
// where the records stop.
int igDisplayListAttr::streamSize() { return _attributeArray ? static_cast<int>(igGetSize(_attributeArray)) : 0; }

void igDisplayListAttr::apply(Gfx::igVisualContext* context) {
  // Only the call that finds the flag clear takes the time and clears the flag again at the end;
  // calls nested inside it see it set and skip both.
  const bool timed = !displayListTimed;
  int64_t start = 0;
  if (timed) {
    igStatisticContext::getTime(start);
    displayListTimed = true;
  }
  addStatistic(kStatDisplayListApplications, 1);
  if (_compileState != IG_DISPLAY_LIST_ATTR_COMPILE_NONE) {
    addStatistic(kStatDisplayListApplications, 1);
    addStatistic(kStatDisplayListAttributes, _attributeCount);
    addStatistic(kStatCompiledAttributes, _attributeCount);
    if (_statisticArray) {
      int32_t counts[4];
      // The block is declared as chars, so the counts are copied out instead of being read through
      // a cast pointer.
      std::memcpy(counts, _statisticArray, sizeof counts);
      addStatistic(kStatGeometryDraws, counts[0]);
      addStatistic(kStatMaterialApplications, counts[1]);
      addStatistic(kStatModelViewMatrixApplications, counts[2]);
      addStatistic(kStatTextureBinds, counts[3]);
    }
    // The render list wins over the stream. With neither of them, a compiled list applies nothing
    // and does not fall back to `_contents`.
    if (_renderListHandle != -1)
      context->callRenderList(_renderListHandle);
    else if (_attributeArray)
      igReplayDisplayList(_attributeArray, streamSize(), context);
  } else if (_contents) {
    const int count = _contents->getCount();
    addStatistic(kStatDisplayListAttributes, count);
    // The count is read again on each pass, so the index stays in range if applying an attribute
    // shortens the list.
    for (int i = 0; i < _contents->getCount(); ++i) static_cast<igAttr*>(_contents->get(i))->apply(context);
  }
  if (timed) {
    int64_t now = 0;
    igStatisticContext::getTime(now);
    addStatistic(kStatDisplayListTime, now - start);
    displayListTimed = false;
  }
}

void igDisplayListAttr::releaseResources() {
  // The list is uncounted, so emptying it releases no attribute; `_sourceAttr` still holds them.
  if (_contents) _contents->setCount(0, 4);
  _configured = false;
}

void igDisplayListAttr::configure(Gfx::igVisualContext* context) {
  // A null context leaves `_configured` false, so a later call with a real context still does the
  // work.
  if (_configured || !context) return;
  // Both states are saved and switched off while the attributes configure themselves and textures
  // are bound, then put back below.
  const bool clipping = context->getClippingState();
  const bool depthWrite = context->getDepthWriteState();
  context->setClippingState(false);
  context->setDepthWriteState(false);
  int estimate = 0;
  const int count = _contents ? _contents->getCount() : 0;
  for (int i = 0; i < count; ++i) {
    auto* attr = static_cast<igAttr*>(_contents->get(i));
    attr->configure(context);
    igMetaObject* meta = attr->getMeta();
    if (meta == igBlendMatricesAttr::_Meta || meta == igBlendMatrixPaletteAttr::_Meta) {
      estimate += attr->getRecordSize(context);
    } else {
      // The instance size serves as a rough guess of the record size. It only sets the starting
      // capacity of the stream, which is cut to its real length after writing.
      estimate += meta->_sizeofSize + meta->_runTimeSize;
    }
    // The binding is performed once, while configuring.
    if (meta == igTextureBindAttr::_Meta) attr->apply(context);
  }
  // Restored before compiling, so the low-level replay runs under the caller's states.
  context->setDepthWriteState(depthWrite);
  context->setClippingState(clipping);

  // A stream that is already there, from a file or an earlier configuration, is kept; no new
  // render list is made from it either.
  if (_compileState != IG_DISPLAY_LIST_ATTR_COMPILE_NONE && !_attributeArray) {
    compile(estimate);
    // The state is tested again because `compile` sets it to NONE on failure, and then there is no
    // stream to replay.
    if (_compileState == IG_DISPLAY_LIST_ATTR_COMPILE_LOWLEVEL) compileRenderList(context);
  }
  _configured = true;
}

void igDisplayListAttr::compile(int estimate) {
  igMemoryPool* pool = igGetMemoryPool(kIGMemoryPoolHandleAttribute);
  // An empty list still needs a block for its end opcode.
  if (estimate < 1) estimate = 1;
  _attributeArray = static_cast<char*>(igMallocAlignedFromPool(static_cast<unsigned>(estimate), 16, pool));
  if (!_attributeArray) {
    _compileState = IG_DISPLAY_LIST_ATTR_COMPILE_NONE;
    return;
  }
  if (!_statisticArray) {
    _statisticArray = static_cast<char*>(igMallocAlignedFromPool(kStatisticBytes, 4, pool));
    if (_statisticArray) std::memset(_statisticArray, 0, kStatisticBytes);
  }
  // Collects the attributes whose records are complete in themselves. They are removed only after
  // the whole list has been recorded, since the loop walks `_contents` by index and a failure must
  // leave it untouched.
  igNonRefCountedAttrList* inlined =
      igNonRefCountedAttrList::instantiateFromPool(igGetMemoryPool(kIGMemoryPoolHandleTemporary));
  _attributeCount = 0;
  int capacity = estimate;
  igDisplayListWriter writer;
  writer.reset();
  writer._mode = _compileState;
  writer._writePosition = _attributeArray;
  // The writer gets the addresses of the buffer pointer and the capacity, so it can replace the
  // block when the records outgrow the estimate. Read `_attributeArray` afresh after writing.
  writer._buffer = &_attributeArray;
  writer._capacity = &capacity;
  writer._statistics = reinterpret_cast<int32_t*>(_statisticArray);
  bool ok = inlined != nullptr;
  const int count = _contents ? _contents->getCount() : 0;
  for (int i = 0; ok && i < count; ++i) {
    auto* attr = static_cast<igAttr*>(_contents->get(i));
    // One refusal abandons the whole stream. A nested display list answers false, for example, so
    // a list that contains one stays uncompiled.
    ok = attr->recordToDisplayList(&writer);
    if (!ok) break;
    // A pointer record refers to the attribute itself, which must therefore stay in the lists; an
    // inlined one is no longer needed for replay.
    if (!writer._pointerRecorded) inlined->insertAt(0, 1, &attr);
    writer._pointerRecorded = false;
    ++_attributeCount;
  }
  writer.putByte(kDLOpEnd);
  // Checked after the end opcode, because writing that byte can fail as well.
  if (writer._failed) ok = false;
  if (ok) {
    const auto written = static_cast<unsigned>(writer._writePosition - _attributeArray);
    // Trims the block to the bytes written, which also makes `streamSize` exact. If the
    // reallocation fails, the larger block is kept.
    if (void* shrunk = igReallocAligned(_attributeArray, written, 16)) _attributeArray = static_cast<char*>(shrunk);
    for (int i = 0; i < inlined->getCount(); ++i) {
      igObject* attr = inlined->get(i);
      // The uncounted entry goes first: removing the attribute from `_sourceAttr` may release its
      // last reference and would leave `_contents` pointing at a freed object.
      removeFirst(_contents, attr);
      if (_sourceAttr) _sourceAttr->remove(attr);
    }
  } else {
    // The list stays as it was: `_sourceAttr` keeps counting the attributes
    // `_contents` lists and later applications apply.
    dropStream();
    dropRenderList();
    _compileState = IG_DISPLAY_LIST_ATTR_COMPILE_NONE;
  }
  igObject::releaseIfSet(inlined);
}

void igDisplayListAttr::compileRenderList(Gfx::igVisualContext* context) {
  if (_renderListHandle != -1) {
    context->destroyRenderList(_renderListHandle);
    _renderListHandle = -1;
  }
  const int handle = context->createRenderList();
  // Without a handle the stream stays in place, and `apply` goes on replaying it.
  if (handle < 0) return;
  Gfx::igPSPVisualContext* psp = igConsoleContextOf(context);
  Gfx::IG_GFX_RENDERLIST_MODE_PSP mode{};
  if (psp) {
    // Recording needs the command mode on a console context. The previous mode is kept and put
    // back below whether or not the list recorded.
    mode = psp->_renderlistMode;
    psp->_renderlistMode = Gfx::IG_RENDERLIST_MODE_COMMAND_PSP;
    psp->resetScaleOffsets();
  }
  context->beginRenderList(handle);
  igReplayDisplayList(_attributeArray, streamSize(), context);
  if (context->endRenderList() != 0) {
    _renderListHandle = handle;
    // Remembered because the handle means something only in this context; `dropRenderList` and
    // `findMatrix` need it later.
    _vc = context;
  } else {
    // A list that did not record is not kept; its handle goes back.
    context->destroyRenderList(handle);
  }
  if (psp) psp->_renderlistMode = mode;
  if (_renderListHandle != -1) {
    // The stream is freed only once a list has recorded. The statistics stay for `apply`, and
    // `_sourceAttr` is not touched, so attributes that had pointer records are still held.
    igFree(_attributeArray);
    _attributeArray = nullptr;
    if (_contents) _contents->setCount(0, 4);
  }
}

bool igDisplayListAttr::recordToDisplayList(igDisplayListWriter*) { return false; }

char* igDisplayListAttr::findMatrix(int channel, int n) {
  if (_renderListHandle != -1) {
    Gfx::igPSPVisualContext* psp = igConsoleContextOf(_vc);
    return psp ? reinterpret_cast<char*>(psp->findMatrixData(_renderListHandle, channel, n)) : nullptr;
  }
  if (_attributeArray) return igFindDisplayListMatrix(_attributeArray, streamSize(), channel, n);
  if (_compileState != IG_DISPLAY_LIST_ATTR_COMPILE_NONE || !_contents) return nullptr;
  return findContentsMatrix(channel, n);
}

char* igDisplayListAttr::findContentsMatrix(int channel, int n) {
  // Each channel has one attribute class, matched exactly.
  constexpr int kProjection = 0, kTexture = 2, kBlendMatrices = 10;
  igMetaObject* wanted = channel == kProjection      ? igProjectionMatrixAttr::_Meta
                         : channel == kTexture       ? igTextureMatrixAttr::_Meta
                         : channel == kBlendMatrices ? igBlendMatricesAttr::_Meta
                                                     : igModelViewMatrixAttr::_Meta;
  // `wanted` is null when the attribute class has no meta object, and then no instance can match.
  if (!wanted || n < 0) return nullptr;
  for (int i = 0; i < _contents->getCount(); ++i) {
    igObject* attr = _contents->get(i);
    // `n` drops only on a match. With n = 1 the first match tests 1 > 0 and is skipped, leaving 0;
    // the second tests 0 > 0 and is answered.
    if (!attr || attr->getMeta() != wanted || n-- > 0) continue;
    if (wanted == igProjectionMatrixAttr::_Meta)
      return reinterpret_cast<char*>(&static_cast<igProjectionMatrixAttr*>(attr)->_m);
    if (wanted == igTextureMatrixAttr::_Meta)
      return reinterpret_cast<char*>(&static_cast<igTextureMatrixAttr*>(attr)->_m);
    if (wanted == igBlendMatricesAttr::_Meta)
      return reinterpret_cast<char*>(static_cast<igBlendMatricesAttr*>(attr)->_matrixCache);
    return reinterpret_cast<char*>(&static_cast<igModelViewMatrixAttr*>(attr)->_m);
  }
  return nullptr;
}

// The caller has to set `_compileState` to NONE if the list lives on; otherwise `apply` would take
// the compiled branch and find nothing to replay.
void igDisplayListAttr::dropStream() {
  igFree(_attributeArray);
  _attributeArray = nullptr;
  igFree(_statisticArray);
  _statisticArray = nullptr;
}

void igDisplayListAttr::dropRenderList() {
  // The handle is forgotten with its list: a failed recompile drops the list
  // too, and a later release must not destroy a handle reused since.
  if (_renderListHandle != -1 && _vc) _vc->destroyRenderList(_renderListHandle);
  _renderListHandle = -1;
}

void igDisplayListAttr::userRelease() {
  // The stream goes before `_sourceAttr`, because its pointer records may refer to attributes
  // which that list keeps alive.
  dropStream();
  igObject::releaseIfSet(_sourceAttr);
  _sourceAttr = nullptr;
  dropRenderList();
  igAttr::userRelease();
}

void igDisplayListAttr::userResolve() {
  igAttr::userResolve();
  if (!_attributeArray) return;
  // Padding is by address: the stream is only meaningful in a 16-byte
  // aligned block.
  const int size = streamSize();
  if (reinterpret_cast<uintptr_t>(_attributeArray) % 16 != 0 && size > 0) {
    char* aligned = static_cast<char*>(
        igMallocAlignedFromPool(static_cast<unsigned>(size), 16, igGetMemoryPool(kIGMemoryPoolHandleAttribute)));
    if (aligned) std::memcpy(aligned, _attributeArray, static_cast<size_t>(size));
    // The old block is freed even when no aligned one could be had; the pointer is then null and
    // the check below gets size 0.
    igFree(_attributeArray);
    _attributeArray = aligned;
  }
  if (!igCheckDisplayListStream(_attributeArray, _attributeArray ? size : 0)) {
    dropStream();
    _attributeCount = 0;
    // With the state at NONE, `apply` goes through `_contents`, and a later `configure` does not
    // compile.
    _compileState = IG_DISPLAY_LIST_ATTR_COMPILE_NONE;
  }
}

}  // namespace Gap::Attrs
