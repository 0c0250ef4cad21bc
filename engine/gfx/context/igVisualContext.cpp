#include "engine/gfx/context/igVisualContext.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {
void setupVisualContextClass() { igVisualContext::_Meta->_abstractProxy = &Core::igProxyTo<igPSPVisualContext>; }
}  // namespace

IG_DEFINE_META(igVisualContext, Core::igContext, .abstract = true, .fieldSetup = &setupVisualContextClass,
               .libraryGuard = &igGfxLibraryGuard)

static_assert(sizeof(igVisualContext) == sizeof(Core::igContext), "no fields of its own yet");

igVisualContext* igVisualContext::_default = nullptr;
bool igVisualContext::_defaultChosen = false;

igVisualContext* igVisualContext::getDefault() { return _default; }

void igVisualContext::userConstruct(bool fresh) {
  Core::igContext::userConstruct(fresh);
  if (_defaultChosen) return;
  _defaultChosen = true;
  _default = this;
}

void igVisualContext::userRelease() {
  if (_default == this) _default = nullptr;
  Core::igContext::userRelease();
}

}  // namespace Gap::Gfx
