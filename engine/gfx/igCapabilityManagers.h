// Capability managers: how much of each graphics capability a target has.
// The generic manager stands for "no rendering context", the context manager
// asks a context, the others answer for a platform or a file. Their queries
// arrive with the rendering context.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igCapabilityManager)
};

class igFileCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igFileCapabilityManager)
};

class igGenericCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igGenericCapabilityManager)
};

class igPS3CapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPS3CapabilityManager)
};

class igPSPCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPSPCapabilityManager)
};

class igPsx2CapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPsx2CapabilityManager)
};

class igVisualContextCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igVisualContextCapabilityManager)
};

class igXenonCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igXenonCapabilityManager)
};

// These three answer the same query in the same place but are registered
// beside the manager classes, not under them.
class igGamecubeCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igGamecubeCapabilityManager)
};

class igWiiCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igWiiCapabilityManager)
};

class igXboxCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igXboxCapabilityManager)
};

}  // namespace Gap::Gfx
