// The shader constants of one shader unit. The number of units comes from
// the registry; capture takes a unit's constants from a process-wide per-unit
// list, which the engine itself never installs.
#pragma once

#include "engine/attrs/igVisualAttribute.h"

namespace Gap::Attrs {

class igShaderConstantDataList;
class igShaderConstantDataListList;

class igShaderParametersAttr : public igVisualAttribute {
  IG_DECLARE_META(igShaderParametersAttr)

 public:
  // The registry key (section "SG") of the unit count, and its default.
  static constexpr const char* kUnitCountKey = "maxShaderParametersAttrs";
  static constexpr int kDefaultUnitCount = 1;

  // Applies every enabled constant in order; the context is kept for the
  // release of the constants.
  void apply(Gfx::igVisualContext* context) override;
  // With a per-unit list holding an entry for `_unitID`: the constants
  // become that entry's (retained) and are applied. Otherwise nothing.
  void capture(Gfx::igVisualContext* context) override;
  // Stores the unit in `_unitID` and in `_cachedUnitID`.
  void setUnitID(short unit) override;
  // The registry's unit count (read once, then cached).
  int getUnitCount(Gfx::igCapabilityManager* capabilities) override;
  // Restores `_cachedUnitID` from `_unitID`.
  void userResolve() override;
  // After an apply, every constant (enabled or not) gives back its handle
  // to the context applied to.
  void userRelease() override;

  // The process-wide per-unit list (entry i for unit i); null when none.
  // Holding it counts; the Core's shutdown releases it.
  static igShaderConstantDataListList* getUnitConstantLists();
  static void setUnitConstantLists(igShaderConstantDataListList* lists);

  igShaderConstantDataList* _dataList;
  int _unitID;
  // The context last applied to; copies share it.
  Gfx::igVisualContext* _vc;

 private:
  static void setupClass();
  static void releaseClassState();
};

}  // namespace Gap::Attrs
