#include "engine/gfx/igCapabilityManagers.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

IG_DEFINE_META(igCapabilityManager, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igFileCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igGenericCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPS3CapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPSPCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igPsx2CapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igVisualContextCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igXenonCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igGamecubeCapabilityManager, Core::igObject, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igWiiCapabilityManager, Core::igObject, .libraryGuard = &igGfxLibraryGuard)
IG_DEFINE_META(igXboxCapabilityManager, Core::igObject, .libraryGuard = &igGfxLibraryGuard)

}  // namespace Gap::Gfx
