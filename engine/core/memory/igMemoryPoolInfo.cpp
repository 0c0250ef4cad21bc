/*
 * Holds one pool's definition and moves it between the registry, other records and the printed
 * report. Two tables pair registry keys with string and integer members, and resetting, copying
 * and reading all walk them; the one boolean stands outside the tables and is handled by hand in
 * each place. Reading changes only the fields whose keys are present, so a caller reusing a record
 * must clear stale values beforehand.
 */
#include "engine/core/memory/igMemoryPoolInfo.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

using Info = igMemoryPoolInfo;

// The definition's string fields with their registry keys, in field order.
struct TextKey {
  const char* key;
  // A pointer to member: it names the field without an object, and each method applies it to its
  // own record with ->*.
  igStringRef Info::*field;
};
// A row added here makes the field take part in reset, copying and reading at once. The reflected
// field table and print are separate lists and need their own entry.
constexpr TextKey kTextKeys[] = {
    {"Handle", &Info::_handleName},
    {"AliasedTo", &Info::_aliasedTo},
    {"Class", &Info::_class},
    {"ArenaType", &Info::_arenaType},
    {"Source", &Info::_source},
    {"Scope", &Info::_scope},
    {"DebugOptions", &Info::_debugOptions},
    {"ReleaseOptions", &Info::_releaseOptions},
    {"DebugChecking", &Info::_debugChecking},
    {"ReleaseChecking", &Info::_releaseChecking},
    {"DebugMessages", &Info::_debugMessages},
    {"ReleaseMessages", &Info::_releaseMessages},
};
struct IntKey {
  const char* key;
  int Info::*field;
};
constexpr IntKey kIntKeys[] = {{"Size", &Info::_size},
                               {"MaxSize", &Info::_maxSize},
                               {"MinimumIncrement", &Info::_minimumIncrement},
                               {"Address", &Info::_address},
                               {"EventTrackerCapacity", &Info::_eventTrackerCapacity}};

}  // namespace

// Reflection has its own list of 18 fields: the 12 strings and 5 integers of the key tables plus
// _directAlias.
IG_FIELDS(igMemoryPoolInfo) = {
    IG_FIELD(igStringMetaField, _handleName),
    IG_FIELD(igStringMetaField, _aliasedTo),
    IG_FIELD(igBoolMetaField, _directAlias),
    IG_FIELD(igIntMetaField, _size),
    IG_FIELD(igIntMetaField, _maxSize),
    IG_FIELD(igIntMetaField, _minimumIncrement),
    IG_FIELD(igIntMetaField, _address),
    IG_FIELD(igStringMetaField, _class),
    IG_FIELD(igStringMetaField, _arenaType),
    IG_FIELD(igStringMetaField, _source),
    IG_FIELD(igStringMetaField, _scope),
    IG_FIELD(igStringMetaField, _debugOptions),
    IG_FIELD(igStringMetaField, _releaseOptions),
    IG_FIELD(igStringMetaField, _debugChecking),
    IG_FIELD(igStringMetaField, _releaseChecking),
    IG_FIELD(igStringMetaField, _debugMessages),
    IG_FIELD(igStringMetaField, _releaseMessages),
    IG_FIELD(igIntMetaField, _eventTrackerCapacity),
};

IG_DEFINE_META(igMemoryPoolInfo, igInfo, .fields = &igMemoryPoolInfo::_fields, .libraryGuard = &igCoreLibraryGuard)

void igMemoryPoolInfo::reset() {
  // The record's own name is in neither table, so it survives a reset.
  for (const TextKey& text : kTextKeys) (this->*text.field).release();
  for (const IntKey& number : kIntKeys) this->*number.field = 0;
  _directAlias = false;
}

// Clears where and how large the pool is before a definition is read afresh. The handle name,
// minimum increment, options, checking, messages and tracker capacity stay, and keep their old
// values unless the new section sets them.
void igMemoryPoolInfo::clearPlacement() {
  _aliasedTo.release();
  _directAlias = false;
  _size = _maxSize = _address = 0;
  _class.release();
  _arenaType.release();
  _source.release();
  _scope.release();
}

void igMemoryPoolInfo::copyDefinitionFrom(const igMemoryPoolInfo* source) {
  if (source == this) return;
  // The handle name says which slot a record stands for, so the copy keeps its own. The record's
  // name is not copied either, as it is not in the table.
  for (const TextKey& text : kTextKeys)
    if (text.field != &Info::_handleName) this->*text.field = source->*text.field;
  for (const IntKey& number : kIntKeys) this->*number.field = source->*number.field;
  _directAlias = source->_directAlias;
}

// Returns a pointer into the given text, so the result lives only as long as the argument, which
// must not be null. "kIGMemoryPoolHandleFoo", "HandleFoo" and "Foo" all give "Foo".
const char* igMemoryPoolInfo::stripHandleName(const char* name) {
  static constexpr char kPoolPrefix[] = "kIGMemoryPool";
  static constexpr char kHandleWord[] = "Handle";
  if (std::strncmp(name, kPoolPrefix, sizeof kPoolPrefix - 1) == 0) name += sizeof kPoolPrefix - 1;
  // The word is dropped only when something follows it, so "kIGMemoryPoolHandle" gives "Handle"
  // and not an empty name.
  if (std::strncmp(name, kHandleWord, sizeof kHandleWord - 1) == 0 && name[sizeof kHandleWord - 1])
    name += sizeof kHandleWord - 1;
  return name;
}

int igMemoryPoolInfo::readFromRegistry(igRegistry* registry, const char* sectionName) {
  if (!registry) return 1;
  // Declared outside the block because sectionName may point into its text until the section has
  // been looked up.
  igStringRef named;
  if (!sectionName || !sectionName[0]) {
    // Without a section name, the record's own name serves as the key in "MEMORYPOOLS", and the
    // value found there is the section to read. The name must therefore be set before such a call.
    const int pools = registry->getSectionHandle("MEMORYPOOLS", false);
    if (pools < 0 || !registry->getStringRefValue(pools, igTextOf(_name), named, "", false)) return 1;
    sectionName = igTextOf(named);
  }
  const int section = registry->getSectionHandle(sectionName, false);
  return section < 0 ? 1 : readFromSection(registry, section);
}

int igMemoryPoolInfo::readFromSection(igRegistry* registry, int section) {
  if (!registry || section < 0) return 1;
  igStringRef name;
  if (registry->getStringRefValue(section, "Name", name, nullptr, false)) _name = name;
  for (const TextKey& text : kTextKeys) {
    igStringRef value;
    // The value is read into a local first, so a missing key leaves the field as it was.
    if (registry->getStringRefValue(section, text.key, value, nullptr, false)) this->*text.field = value;
  }
  // The current value is passed as the default too, so a missing key changes nothing; the integers
  // below work the same way.
  registry->getBoolValue(section, "DirectAlias", _directAlias, _directAlias, false);
  for (const IntKey& number : kIntKeys)
    registry->getIntValue(section, number.key, this->*number.field, this->*number.field, false);
  return 0;
}

void igMemoryPoolInfo::print() {
  // The generic parameter lets one helper print both text and numbers. Each line is flushed at
  // once.
  auto line = [](const char* format, auto value) {
    igStdOutPrintf(format, value);
    igStdOutFlush();
  };
  line("igMemoryPoolInfo:          %s\n", igTextOf(_name));
  line("    _handleName:           %s\n", igTextOf(_handleName));
  line("    _aliasedTo:            %s\n", igTextOf(_aliasedTo));
  line("    _directAlias:          %s\n", _directAlias ? "true" : "false");
  line("    _size:                 %d\n", _size);
  line("    _maxSize:              %d\n", _maxSize);
  line("    _minimumIncrement:     %d\n", _minimumIncrement);
  // The address is stored as a signed int, while %x expects an unsigned one.
  line("    _address:              0x%08x\n", static_cast<unsigned int>(_address));
  line("    _class:                %s\n", igTextOf(_class));
  line("    _arenaType:            %s\n", igTextOf(_arenaType));
  line("    _source:               %s\n", igTextOf(_source));
  line("    _scope:                %s\n", igTextOf(_scope));
  line("    _debugOptions:         %s\n", igTextOf(_debugOptions));
  line("    _releaseOptions:       %s\n", igTextOf(_releaseOptions));
  line("    _debugChecking:        %s\n", igTextOf(_debugChecking));
  line("    _releaseChecking:      %s\n", igTextOf(_releaseChecking));
  line("    _debugMessages:        %s\n", igTextOf(_debugMessages));
  line("    _releaseMessages:      %s\n", igTextOf(_releaseMessages));
  line("    _eventTrackerCapacity: %d\n", _eventTrackerCapacity);
}

}  // namespace Gap::Core
