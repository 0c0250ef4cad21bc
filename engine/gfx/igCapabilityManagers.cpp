/*
 * Answers capability queries from one of three sources: a constant, a visual context or a platform
 * table. Table managers share one bounds-checked lookup, which indexes directly and therefore
 * relies on record i describing capability i; a check of that order is attached to each class as
 * its registration initialiser. The base class turns answers into driver database properties
 * through the virtual getCapability, so a derived manager needs to supply only the answers.
 */
#include "engine/gfx/igCapabilityManagers.h"

#include <cstdio>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// The platforms' answers are not known here: record i stands for capability
// i and answers 0.
struct CapabilityTable {
  igCapabilityRecord records[kCapabilityTableSize];
  constexpr CapabilityTable() : records() {
    // Writes the index into each record, which establishes the order that igCheckCapabilityTable
    // tests and igLookUpCapability depends on. The other two members are 0.
    for (int i = 0; i < kCapabilityTableSize; ++i) records[i] = {i, 0, 0};
  }
};

// Each platform has its own constant table, built at compile time, so one platform's records can
// change without affecting the others.
constexpr CapabilityTable kPSPCapabilities;
constexpr CapabilityTable kPS3Capabilities;
constexpr CapabilityTable kPsx2Capabilities;
constexpr CapabilityTable kXenonCapabilities;
constexpr CapabilityTable kXboxCapabilities;
constexpr CapabilityTable kWiiCapabilities;
constexpr CapabilityTable kGamecubeCapabilities;

// Registration initialisers: each checks its table once; the answer is not
// used.
void checkPSPCapabilities() { igCheckCapabilityTable(kPSPCapabilities.records); }
void checkPS3Capabilities() { igCheckCapabilityTable(kPS3Capabilities.records); }
void checkPsx2Capabilities() { igCheckCapabilityTable(kPsx2Capabilities.records); }
void checkXenonCapabilities() { igCheckCapabilityTable(kXenonCapabilities.records); }
void checkXboxCapabilities() { igCheckCapabilityTable(kXboxCapabilities.records); }
void checkWiiCapabilities() { igCheckCapabilityTable(kWiiCapabilities.records); }
void checkGamecubeCapabilities() { igCheckCapabilityTable(kGamecubeCapabilities.records); }

}  // namespace

// Indexes the table without comparing the record's capability, so a table out of order would give
// another capability's answer. Capability 28 reads the last record; -1 and 29 return 0 without
// touching the table. A result of 0 therefore does not tell an unknown capability from one
// answered with 0.
int igLookUpCapability(const igCapabilityRecord* table, int capability) {
  if (capability < 0 || capability >= kCapabilityTableSize) return 0;
  return table[capability].answer;
}

// Stops at the first record out of place. The table must hold at least kCapabilityTableSize
// records, since the pointer carries no length.
int igCheckCapabilityTable(const igCapabilityRecord* table) {
  for (int i = 0; i < kCapabilityTableSize; ++i)
    if (table[i].capability != i) return 0;
  return 1;
}

// --- igCapabilityManager -----------------------------------------------------------------

IG_DEFINE_META(igCapabilityManager, Core::igObject, .abstract = true, .libraryGuard = &igGfxLibraryGuard)

void igCapabilityManager::fillDriverProperties(igDriverDatabase* database) {
  // Without a database there is nowhere to write, so the call does nothing.
  if (!database) return;
  igMetaEnum* names = getMetaEnum_IG_GFX_CAPABILITY();
  // Runs to the enum's own count, not the table size; a table manager answers 0 for values beyond
  // its records.
  for (int capability = 0; capability < IG_GFX_CAPABILITY_COUNT; ++capability) {
    if (capability == IG_GFX_CAPABILITY_CURRENT_TEXTURE_SETUP_SUPPORTED) continue;
    char text[16];
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
    // enough.
    std::snprintf(text, sizeof text, "%d", getCapability(capability));
    // The property is keyed by the enum name. Without a meta enum the string reference stays
    // empty, and a capability that yields no name string is skipped, not stored under a blank key.
    const igStringRef name = names ? names->getName(capability) : igStringRef();
    if (name.getString()) database->setSubProperty(igDriverDatabase::GFX_CAPABILITY, name.getString(), text);
  }
}

// --- Fixed answers ------------------------------------------------------------------------

IG_DEFINE_META(igFileCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
int igFileCapabilityManager::getCapability(int) { return 0; }

IG_DEFINE_META(igGenericCapabilityManager, igCapabilityManager, .libraryGuard = &igGfxLibraryGuard)
int igGenericCapabilityManager::getCapability(int) { return 1; }

// --- The context's answers ------------------------------------------------------------------

IG_FIELDS(igVisualContextCapabilityManager) = {
    IG_FIELD(igObjectRefMetaField, _visualContext).transient(),
};
IG_DEFINE_META(igVisualContextCapabilityManager, igCapabilityManager,
               .fields = &igVisualContextCapabilityManager::_fields, .libraryGuard = &igGfxLibraryGuard)

int igVisualContextCapabilityManager::getCapability(int capability) {
  // A missing context gives 0, the same answer as an unsupported capability, so callers need no
  // separate null test. The value is cast to the enum without a range check, leaving unknown
  // values to the context.
  return _visualContext ? _visualContext->getCapability(static_cast<IG_GFX_CAPABILITY>(capability)) : 0;
}

// --- Platform tables ------------------------------------------------------------------------

#define IG_TABLE_CAPABILITY_MANAGER(Class, Parent, table, check)                           \
  IG_DEFINE_META(Class, Parent, .initializer = &check, .libraryGuard = &igGfxLibraryGuard) \
  int Class::getCapability(int capability) { return igLookUpCapability(table.records, capability); }

// Each use defines both the class registration and its getCapability, so the table and the check
// passed must belong to the same platform. The parent argument must match the base class in the
// header: the last three use igObject and so do not inherit fillDriverProperties.
IG_TABLE_CAPABILITY_MANAGER(igPSPCapabilityManager, igCapabilityManager, kPSPCapabilities, checkPSPCapabilities)
IG_TABLE_CAPABILITY_MANAGER(igPS3CapabilityManager, igCapabilityManager, kPS3Capabilities, checkPS3Capabilities)
IG_TABLE_CAPABILITY_MANAGER(igPsx2CapabilityManager, igCapabilityManager, kPsx2Capabilities, checkPsx2Capabilities)
IG_TABLE_CAPABILITY_MANAGER(igXenonCapabilityManager, igCapabilityManager, kXenonCapabilities, checkXenonCapabilities)
IG_TABLE_CAPABILITY_MANAGER(igXboxCapabilityManager, Core::igObject, kXboxCapabilities, checkXboxCapabilities)
IG_TABLE_CAPABILITY_MANAGER(igWiiCapabilityManager, Core::igObject, kWiiCapabilities, checkWiiCapabilities)
IG_TABLE_CAPABILITY_MANAGER(igGamecubeCapabilityManager, Core::igObject, kGamecubeCapabilities,
                            checkGamecubeCapabilities)

#undef IG_TABLE_CAPABILITY_MANAGER

}  // namespace Gap::Gfx
