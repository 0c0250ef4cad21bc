// The root of every attribute: a small reflected object that describes one
// piece of render state. Every concrete class derived from igAttr owns a
// dense 16-bit type index (kept in its meta object's `_id`, copied into each
// instance's `_cachedAttrIndex`), so that the pair (type index, unit) selects
// an attribute stack by two array look-ups.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {
class igBoolList;
class igStatisticDataList;
}  // namespace Gap::Core

namespace Gap::Gfx {
class igCapabilityManager;
class igVisualContext;
}  // namespace Gap::Gfx

namespace Gap::Attrs {

// The state a display-list compile hands to every attribute it records.
struct igDisplayListWriter;

class igAttr : public Core::igObject {
  IG_DECLARE_META(igAttr)

 public:
  // The library's statistics, by their ids in group
  // IG_STATISTIC_GROUP_ATTRIBUTE.
  enum Statistic {
    kStatDisplayListAttributes = 0,
    kStatDisplayListApplications = 1,
    kStatGeometryDraws = 2,
    kStatLightApplications = 3,
    kStatMaterialApplications = 4,
    kStatModelViewMatrixApplications = 5,
    kStatTextureBinds = 6,
    kStatGeometryDrawsWhenEnabled = 7,
    kStatDisplayListTime = 8,
    kStatLightsSwitchedOn = 12,
    kStatCompiledAttributes = 13,
  };
  // Statistic slots the group is installed with.
  static constexpr int kStatisticSlotCount = 16;

  // The eleven attribute operations, in their order.
  virtual void reservedOperation1();
  virtual void apply(Gfx::igVisualContext* context);
  // Stores the unit (texture, light or blend stage) in `_cachedUnitID`.
  virtual void setUnitID(short unit);
  virtual void capture(Gfx::igVisualContext* context);
  virtual void reservedOperation2();
  // Gives back a rendering-context resource the attribute owns.
  virtual void releaseResources();
  // Creates a rendering-context resource the attribute needs.
  virtual void configure(Gfx::igVisualContext* context);
  virtual void reservedOperation3();
  // Writes the attribute into a display list being compiled: in ATTRIBUTE
  // mode a pointer record (the attribute stays in the list), in the other
  // modes nothing. Answers true when handled; false when the list cannot be
  // compiled with it (here: the stream could not grow).
  virtual bool recordToDisplayList(igDisplayListWriter* writer);
  // Answers the bytes the attribute's record takes: 8.
  virtual int getRecordSize(Gfx::igVisualContext* context);
  // Answers how many independent units the context supports for the
  // attribute's kind: 1.
  virtual int getUnitCount(Gfx::igCapabilityManager* capabilities);

  // Copies the class's type index into `_cachedAttrIndex`.
  void userReset(bool fresh) override;
  // After a file read: unit 0 and the class's type index. Classes that keep
  // their unit in a field of their own restore it in their own override.
  void userResolve() override;

  // Builds the statistic list and installs it in the Core's statistics
  // context; does nothing while the list exists.
  static void registerStatistics();
  // Drops the list (at Core shutdown).
  static void releaseStatistics();
  // The counter of a statistic id; null for an id the library does not keep.
  static int64_t* statisticCounter(int id);
  // The statistics context's enable byte of statistic 7 of the group, which
  // the geometry attributes test; null while no list is installed.
  static bool* geometryStatisticEnable();
  // The installed list, null when none.
  static Core::igStatisticDataList* statisticList();
  // The next type index a concrete attribute class receives.
  static int16_t nextTypeIndex();

  int16_t _cachedUnitID;
  int16_t _cachedAttrIndex;

 private:
  // Registration listener: gives each completed concrete class derived from
  // igAttr the next type index.
  static void assignTypeIndex(Core::igMetaObject* meta);
  static void setupClass();
  static void releaseClassState();
};

}  // namespace Gap::Attrs
