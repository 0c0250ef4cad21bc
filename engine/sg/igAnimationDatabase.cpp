/*
 * Lets other files refer by name to the contents of one animation database, in two directions.
 * exportReference turns an object into a key and records it with a directory, while findReference
 * turns a key back into the object. Both walk the same five lists, and both handle the special key
 * of a clip track's source. The key text built by the one must stay in step with
 * parseTrackSourceKey, which the other relies on.
 */
#include "engine/sg/igAnimationDatabase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// Names compare as the lookups treat them: no name is "".
const char* databaseNameOf(igObject* object) {
  // Null marks an entry that cannot be matched by name at all, as opposed to a named object whose
  // name is not set.
  if (!object || !object->isOfType(igNamedObject::getClassMeta())) return nullptr;
  const char* name = static_cast<igNamedObject*>(object)->getName();
  return name ? name : "";
}

igObject* databaseFindNamed(igObjectList* list, const char* key) {
  for (int i = 0; list && i < list->getCount(); ++i) {
    const char* name = databaseNameOf(list->get(i));
    if (name && std::strcmp(name, key) == 0) return list->get(i);
  }
  return nullptr;
}

bool databaseHolds(igObjectList* list, igObject* object) { return list && list->indexOf(object, 0) >= 0; }

// A track-source key after its prefix: " <clip> <index>". The index is read
// from the end, so a clip name may be of any length (and hold blanks).
// False when the rest is not of that form.
bool parseTrackSourceKey(const char* rest, const char** clip, int* clipLength, int* index) {
  if (*rest != ' ') return false;
  ++rest;
  // For " walk fast 12" the last blank stands before 12, so the clip is "walk fast" with length 9
  // and the index is 12.
  const char* blank = std::strrchr(rest, ' ');
  if (!blank || blank == rest || blank[1] == '\0') return false;
  // strtol reports overflow through errno but does not clear it on success, so a stale ERANGE
  // would reject a valid index.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(blank + 1, &end, 10);
  // A long can be wider than an int, so the range test keeps the cast below from changing the
  // value.
  if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
  *clip = rest;
  *clipLength = static_cast<int>(blank - rest);
  *index = static_cast<int>(value);
  return true;
}

}  // namespace

IG_FIELDS(igAnimationDatabase) = {
    IG_FIELD(igObjectRefMetaField, _skeletonList).constructed(),
    IG_FIELD(igObjectRefMetaField, _animationList).constructed(),
    IG_FIELD(igObjectRefMetaField, _skinList).constructed(),
    IG_FIELD(igObjectRefMetaField, _appearanceList).constructed(),
    IG_FIELD(igObjectRefMetaField, _combinerList).constructed(),
};
IG_DEFINE_META(igAnimationDatabase, igInfo, .fields = &igAnimationDatabase::_fields, .libraryGuard = &igSgLibraryGuard)

bool igAnimationDatabase::exportReference(igDirectory* directory, igObject* object) {
  if (!directory || !object) return false;
  if (object == this) return directory->addExternalInfoEntry(this, getName() ? getName() : "", object);
  for (igObjectList* list : {static_cast<igObjectList*>(_animationList), static_cast<igObjectList*>(_skeletonList),
                             static_cast<igObjectList*>(_skinList), static_cast<igObjectList*>(_appearanceList),
                             static_cast<igObjectList*>(_combinerList)}) {
    if (!databaseHolds(list, object)) continue;
    const char* name = databaseNameOf(object);
    // The first list that holds the object settles the result: if it has no name to give, the
    // answer is false and the track search is not reached.
    return name && directory->addExternalInfoEntry(this, name, object);
  }
  if (!object->isOfType(igTransformSource::getClassMeta()) || !_directory || !_directory->findEntry(object))
    return false;
  for (int a = 0; _animationList && a < _animationList->getCount(); ++a) {
    igAnimation* animation = _animationList->getAnimation(a);
    for (int t = 0; animation && t < animation->getTrackCount(); ++t) {
      igAnimationTrack* track = animation->getTrack(t);
      if (!track || track->_source != object) continue;
      // Track 2 of a clip named walk gets "__TS__ walk 2"; parseTrackSourceKey splits at these
      // single blanks.
      const std::string key = std::string(kTrackSourcePrefix) + " " +
                              (animation->getName() ? animation->getName() : "") + " " + std::to_string(t);
      return directory->addExternalInfoEntry(this, key.c_str(), object);
    }
  }
  return false;
}

igObject* igAnimationDatabase::findReference(const char* key, igDirectory*) {
  if (!key) return nullptr;
  const char* name = getName();
  if (std::strcmp(name ? name : "", key) == 0) return this;
  igObject* found = nullptr;
  for (igObjectList* list : {static_cast<igObjectList*>(_skeletonList), static_cast<igObjectList*>(_skinList),
                             static_cast<igObjectList*>(_animationList), static_cast<igObjectList*>(_appearanceList),
                             static_cast<igObjectList*>(_combinerList)}) {
    // The list order decides between equal names: a skeleton wins over a clip.
    if ((found = databaseFindNamed(list, key))) break;
  }
  const std::size_t prefixLength = std::strlen(kTrackSourcePrefix);
  // A listed match is held back until here because a well-formed track key of a listed clip takes
  // precedence over it; a key that fails to parse or names no listed clip falls back to that
  // match.
  if (std::strncmp(key, kTrackSourcePrefix, prefixLength) != 0) return found;
  const char* clip = nullptr;
  int clipLength = 0;
  int index = 0;
  if (!parseTrackSourceKey(key + prefixLength, &clip, &clipLength, &index)) return found;
  igAnimation* animation = findAnimation(clip, clipLength);
  if (!animation) return found;
  igAnimationTrack* track = animation->getTrack(index);
  return track ? track->_source : nullptr;
}

igAnimation* igAnimationDatabase::findAnimation(const char* name, int length) const {
  for (int i = 0; _animationList && i < _animationList->getCount(); ++i) {
    igAnimation* animation = _animationList->getAnimation(i);
    const char* listed = animation ? (animation->getName() ? animation->getName() : "") : nullptr;
    // The name points into the key and is not terminated at its length. Comparing lengths first
    // also stops "walk" from matching a clip called "walk fast".
    if (listed && static_cast<int>(std::strlen(listed)) == length && std::strncmp(listed, name, length) == 0)
      return animation;
  }
  return nullptr;
}

IG_DEFINE_SG_OBJECT_LIST(igAnimationDatabaseList, igObjectList, igAnimationDatabase)

}  // namespace Gap::Sg
