// Capability managers: how much of each graphics capability (an
// IG_GFX_CAPABILITY value) a target has. The generic manager stands for "no
// rendering context", the context manager asks a context, the others answer
// for a platform or a file.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igDriverDatabase;
}

namespace Gap::Gfx {

class igVisualContext;

// One record of a platform's capability table.
struct igCapabilityRecord {
  int capability;  // the capability value the record stands for
  int unused;      // read by nothing
  int answer;
};

// The number of records of a platform table: capabilities 0 to 28.
inline constexpr int kCapabilityTableSize = 29;

// The record's answer for a capability from 0 to 28, else 0.
int igLookUpCapability(const igCapabilityRecord* table, int capability);
// 1 when record i stands for capability i throughout, else 0.
int igCheckCapabilityTable(const igCapabilityRecord* table);

class igCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igCapabilityManager)

 public:
  virtual int getCapability(int capability) = 0;
  // Sets, for every capability except CURRENT_TEXTURE_SETUP_SUPPORTED, the
  // "GFX_CAPABILITY" property named after the capability to this manager's
  // answer in decimal, replacing earlier values.
  virtual void fillDriverProperties(Core::igDriverDatabase* database);
};

// Answers 0 to everything.
class igFileCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igFileCapabilityManager)

 public:
  int getCapability(int capability) override;
};

// Answers 1 to everything: stands for a target without a context.
class igGenericCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igGenericCapabilityManager)

 public:
  int getCapability(int capability) override;
};

class igPS3CapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPS3CapabilityManager)

 public:
  int getCapability(int capability) override;
};

class igPSPCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPSPCapabilityManager)

 public:
  int getCapability(int capability) override;
};

class igPsx2CapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igPsx2CapabilityManager)

 public:
  int getCapability(int capability) override;
};

// Passes the question to its context; 0 without one.
class igVisualContextCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igVisualContextCapabilityManager)

 public:
  int getCapability(int capability) override;

  // Reflected field: counted, not written to files.
  igVisualContext* _visualContext;
};

class igXenonCapabilityManager : public igCapabilityManager {
  IG_DECLARE_META(igXenonCapabilityManager)

 public:
  int getCapability(int capability) override;
};

// These three answer the same query in the same place but are registered
// beside the manager classes, not under them, and fill no properties.
class igGamecubeCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igGamecubeCapabilityManager)

 public:
  virtual int getCapability(int capability);
};

class igWiiCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igWiiCapabilityManager)

 public:
  virtual int getCapability(int capability);
};

class igXboxCapabilityManager : public Core::igObject {
  IG_DECLARE_META(igXboxCapabilityManager)

 public:
  virtual int getCapability(int capability);
};

}  // namespace Gap::Gfx
