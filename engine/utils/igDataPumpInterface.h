// Data pump interfaces: each evaluates its source at a time into its own
// output field `_tmp`, which keeps the last value. A source that cannot be
// evaluated (no keys, no period for its play mode, fewer values than its keys
// need) counts as no source.
#pragma once

#include <cstdint>

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/math/igVec3f.h"
#include "engine/math/igVec4f.h"
#include "engine/utils/igDataPumpSource.h"

namespace Gap::Core {
class igMetaField;
}  // namespace Gap::Core

namespace Gap::Utils {

class igDataPumpInterface : public Core::igObject {
  IG_DECLARE_META(igDataPumpInterface)

 public:
  // --- Virtual operations after igObject's --------------------------------
  // The descriptor of the class's `_tmp` field.
  virtual Core::igMetaField* getOutputField() = 0;
  // Computes `_tmp` at the time: 1, or 0 (`_tmp` unchanged) without a source.
  virtual int evaluate(int64_t time) = 0;

 protected:
  // The `_tmp` field of a class, looked up by name.
  static Core::igMetaField* outputFieldOf(Core::igMetaObject* meta);
};

class igDataPumpFloatLinearInterface : public igDataPumpInterface {
  IG_DECLARE_META(igDataPumpFloatLinearInterface)

 public:
  Core::igMetaField* getOutputField() override;
  int evaluate(int64_t time) override;

  float _tmp;
  igDataPumpFloatSource* _source;
};

class igDataPumpVec3fLinearInterface : public igDataPumpInterface {
  IG_DECLARE_META(igDataPumpVec3fLinearInterface)

 public:
  Core::igMetaField* getOutputField() override;
  int evaluate(int64_t time) override;

  Math::igVec3f _tmp;
  igDataPumpVec3fSource* _source;
};

class igDataPumpVec4fLinearInterface : public igDataPumpInterface {
  IG_DECLARE_META(igDataPumpVec4fLinearInterface)

 public:
  Core::igMetaField* getOutputField() override;
  int evaluate(int64_t time) override;

  Math::igVec4f _tmp;
  igDataPumpVec4fSource* _source;
};

// A cubic Bezier over the four control points of the first key's group; the
// second key gives only its time.
class igDataPumpVec4fBezierInterface : public igDataPumpInterface {
  IG_DECLARE_META(igDataPumpVec4fBezierInterface)

 public:
  Core::igMetaField* getOutputField() override;
  int evaluate(int64_t time) override;

  Math::igVec4f _tmp;
  igDataPumpVec4fSource* _source;
};

// A step function: the bit mask of the first key, not interpolated.
class igDataPumpBitMaskInterface : public igDataPumpInterface {
  IG_DECLARE_META(igDataPumpBitMaskInterface)

 public:
  Core::igMetaField* getOutputField() override;
  int evaluate(int64_t time) override;

  Core::igBitMask* _tmp;
  igDataPumpBitMaskSource* _dataPumpSource;
};

}  // namespace Gap::Utils
