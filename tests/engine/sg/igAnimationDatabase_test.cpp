/*
 * Checks both directions of naming in an animation database: findReference turns a key into an
 * object, and exportReference records the key for an object in the file being written. Both use
 * plain names for the database and its listed objects, and a "__TS__" key with clip name and track
 * index for a track's source. The Database fixture supplies the objects for both tests, and its
 * destructor frees them through the database.
 */
#include "engine/sg/igAnimationDatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/igExternalInfoEntry.h"
#include "engine/core/io/igIGBFile.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
namespace sgt = Gap::Sg::testing;

// The returned pointer is borrowed: the creation reference is dropped once the list holds the
// object, so it stays valid only as long as the list keeps it.
template <class T>
T* addNamed(Core::igObjectList* list, const char* className, const char* name) {
  auto* object = sgt::createByName<T>(className);
  object->setName(name);
  list->append(object);
  object->release();
  return object;
}

// A database with a skeleton "walk" and clips "walk" (three tracks) and a
// clip whose name is long and holds blanks (two tracks); every track has a
// source of its own.
struct Database {
  igAnimationDatabase* database = sgt::createByName<igAnimationDatabase>("igAnimationDatabase");
  igSkeleton* skeleton = nullptr;
  igAnimation* walk = nullptr;
  igAnimation* longClip = nullptr;
  // 300 letters plus 12 more characters make 312, and the blanks inside the name would mislead a
  // parser that splits at the first one.
  std::string longName = std::string(300, 'x') + " with blanks";

  Database() {
    database->setName("motions");
    skeleton = addNamed<igSkeleton>(database->_skeletonList, "igSkeleton", "walk");
    walk = addNamed<igAnimation>(database->_animationList, "igAnimation", "walk");
    longClip = addNamed<igAnimation>(database->_animationList, "igAnimation", longName.c_str());
    // One entry per track: walk appears three times and gets tracks 0 to 2, longClip twice and
    // gets 0 and 1.
    for (igAnimation* clip : {walk, walk, walk, longClip, longClip}) {
      auto* track = sgt::createByName<igAnimationTrack>("igAnimationTrack");
      // The track takes over the source's creation reference, so only the track is released here.
      track->_source = sgt::createByName<igTransformSource>("igTransformSequence");
      clip->_trackList->append(track);
      track->release();
    }
  }
  ~Database() { database->release(); }
  igTransformSource* source(igAnimation* clip, int index) { return clip->getTrack(index)->_source; }
};

TEST(igAnimationDatabaseTest, ANewDatabaseHasFiveEmptyLists) {
  sgt::startSgCore();
  auto* database = sgt::createByName<igAnimationDatabase>("igAnimationDatabase");
  ASSERT_NE(database, nullptr);
  for (Core::igObjectList* list : {static_cast<Core::igObjectList*>(database->_skeletonList),
                                   static_cast<Core::igObjectList*>(database->_animationList),
                                   static_cast<Core::igObjectList*>(database->_skinList),
                                   static_cast<Core::igObjectList*>(database->_appearanceList),
                                   static_cast<Core::igObjectList*>(database->_combinerList)}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 0);
  }
  auto* list = sgt::createByName<Core::igObjectList>("igAnimationDatabaseList");
  // The list was made from a class name and is held as a plain igObjectList, so its element type
  // is the evidence that the right class was created.
  EXPECT_EQ(list->getElementMeta(), igAnimationDatabase::getClassMeta());
  list->release();
  database->release();
}

// Track-source keys are read from the end: a clip name may be of any length
// and hold blanks, and an index outside the clip's tracks gives nothing.
TEST(igAnimationDatabaseTest, KeysFindTheDatabaseListedObjectsAndTrackSources) {
  sgt::startSgCore();
  Database d;
  // Splitting at the last blank gives index 1 and leaves the whole long name, blanks included.
  const std::string longKey = "__TS__ " + d.longName + " 1";
  // Expected objects are compared by address, and null means no match. Since walk has tracks 0 to
  // 2, index 3 is the first one outside, and 99999999999 does not fit a 32-bit int.
  const struct {
    std::string key;
    Core::igObject* expected;
  } kCases[] = {
      {"motions", d.database},
      {"walk", d.skeleton},  // a skeleton before a clip of the same name
      {d.longName, d.longClip},
      {"__TS__ walk 2", d.source(d.walk, 2)},
      {"__TS__ walk 0", d.source(d.walk, 0)},
      {longKey, d.source(d.longClip, 1)},
      {"__TS__ walk 3", nullptr},
      {"__TS__ walk -1", nullptr},
      {"__TS__ walk 99999999999", nullptr},  // no index: the name search stands
      {"__TS__ run 1", nullptr},
      {"__TS__ walk", nullptr},
      {"__TS__", nullptr},
      {"nobody", nullptr},
  };
  for (const auto& c : kCases) EXPECT_EQ(d.database->findReference(c.key.c_str(), nullptr), c.expected) << c.key;
  EXPECT_EQ(d.database->findReference(nullptr, nullptr), nullptr);
}

std::string exportedKey(Core::igIGBFile* file, igAnimationDatabase* database, Core::igObject* object) {
  if (!database->exportReference(file, object)) return "<none>";
  auto* entry = static_cast<Core::igExternalInfoEntry*>(file->findEntry(object));
  return entry && entry->_key.getString() ? entry->_key.getString() : "<no entry>";
}

TEST(igAnimationDatabaseTest, ExportsNameTheDatabaseListedObjectsAndTheFirstTrackOfASource) {
  sgt::startSgCore();
  Database d;
  // The database's own file holds the sources.
  auto* own = Core::igIGBFile::instantiateFromPool(nullptr);
  // All three walk sources go in, but only source 1 of the long clip. Its source 0 stays out on
  // purpose, for the refusal checked below.
  for (int i = 0; i < 3; ++i) own->addObject(d.source(d.walk, i));
  own->addObject(d.source(d.longClip, 1));
  d.database->_directory = own;
  // Belongs to no track at all, so there is no clip name or index to build a key from.
  auto* other = sgt::createByName<igTransformSource>("igTransformSequence");

  // A second file receives the entries; the database's own file only decides which sources may be
  // named.
  auto* writing = Core::igIGBFile::instantiateFromPool(nullptr);
  EXPECT_EQ(exportedKey(writing, d.database, d.database), "motions");
  EXPECT_EQ(exportedKey(writing, d.database, d.skeleton), "walk");
  EXPECT_EQ(exportedKey(writing, d.database, d.walk), "walk");
  EXPECT_EQ(exportedKey(writing, d.database, d.source(d.walk, 2)), "__TS__ walk 2");
  EXPECT_EQ(exportedKey(writing, d.database, d.source(d.longClip, 1)), "__TS__ " + d.longName + " 1");
  EXPECT_EQ(exportedKey(writing, d.database, d.source(d.longClip, 0)), "<none>") << "not held by the database's file";
  EXPECT_EQ(exportedKey(writing, d.database, other), "<none>");
  // The field was set without addRef, so it is cleared before the file is released. The fixture is
  // destroyed later, at the end of the scope, and must not still point to that file.
  d.database->_directory = nullptr;
  writing->release();
  own->release();
  other->release();
}

}  // namespace
