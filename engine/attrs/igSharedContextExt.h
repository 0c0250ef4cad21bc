// A context extension that all the instances of an attribute class share:
// a capture fetches it by class name from its context, and it is held until
// the class drops it. The holder counts both the extension and the context
// that made it: the extension does not count its context (the context counts
// the extension, so that would be a cycle), yet it calls that context, so
// the context must not go while an attribute may still use the extension.
#pragma once

namespace Gap::Core {
class igContext;
class igContextExt;
class igMetaObject;
}  // namespace Gap::Core

namespace Gap::Attrs {

class igSharedContextExt {
 public:
  // The held extension; null before a fetch and after a drop.
  template <class Ext>
  Ext* get() const {
    return static_cast<Ext*>(_extension);
  }
  // When none is held: the context's extension `name`, held with the context
  // when it is of class `meta`. Nothing for a null context.
  void fetch(Core::igContext* context, const char* name, Core::igMetaObject* meta);
  // Releases the extension, then its context.
  void drop();
  // Drops the extension when no instance of `meta` (or of a class derived
  // from it) is left.
  void dropWhenNoneLeft(Core::igMetaObject* meta);

 private:
  Core::igContextExt* _extension = nullptr;
  Core::igContext* _context = nullptr;
};

}  // namespace Gap::Attrs
