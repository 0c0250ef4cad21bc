/*
 * Stores the parameters of four waves in separately named members and lets callers reach them by
 * wave index. Tables of member pointers, one per parameter, turn an index into the right member,
 * and both accessors check the index before using them. The named members let each value be
 * registered as its own reflected field.
 */
#include "engine/attrs/igASPWaterAttr.h"

#include "engine/attrs/igAttrsLibrary.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Attrs {

using namespace Core;
using namespace Gfx;

namespace {

using W = igASPWaterAttr;

// Each wave's members, by wave index.
constexpr int W::*kWaterNumX[W::kWaveCount] = {&W::_wave0numX, &W::_wave1numX, &W::_wave2numX, &W::_wave3numX};
// Entry order is what ties an index to a wave: swapping two entries here would pair one wave's
// numY with another's numX.
constexpr int W::*kWaterNumY[W::kWaveCount] = {&W::_wave0numY, &W::_wave1numY, &W::_wave2numY, &W::_wave3numY};
constexpr float W::*kWaterAmplitude[W::kWaveCount] = {&W::_wave0amplitude, &W::_wave1amplitude, &W::_wave2amplitude,
                                                      &W::_wave3amplitude};
// If kWaveCount grows, each table needs a new entry, since a missing one becomes a null member
// pointer.
constexpr float W::*kWaterFrequency[W::kWaveCount] = {&W::_wave0frequency, &W::_wave1frequency, &W::_wave2frequency,
                                                      &W::_wave3frequency};
constexpr float W::*kWaterPhase[W::kWaveCount] = {&W::_wave0phase, &W::_wave1phase, &W::_wave2phase, &W::_wave3phase};

// Guards the table lookups: 0 and 3 pass, -1 and 4 do not.
bool isWaterWave(int wave) { return wave >= 0 && wave < W::kWaveCount; }

}  // namespace

IG_FIELDS(igASPWaterAttr) = {
    IG_FIELD(igIntMetaField, _wave0numX),        IG_FIELD(igIntMetaField, _wave0numY),
    IG_FIELD(igIntMetaField, _wave1numX),        IG_FIELD(igIntMetaField, _wave1numY),
    IG_FIELD(igIntMetaField, _wave2numX),        IG_FIELD(igIntMetaField, _wave2numY),
    IG_FIELD(igIntMetaField, _wave3numX),        IG_FIELD(igIntMetaField, _wave3numY),
    IG_FIELD(igFloatMetaField, _wave0amplitude), IG_FIELD(igFloatMetaField, _wave1amplitude),
    IG_FIELD(igFloatMetaField, _wave2amplitude), IG_FIELD(igFloatMetaField, _wave3amplitude),
    IG_FIELD(igFloatMetaField, _wave0frequency), IG_FIELD(igFloatMetaField, _wave1frequency),
    IG_FIELD(igFloatMetaField, _wave2frequency), IG_FIELD(igFloatMetaField, _wave3frequency),
    IG_FIELD(igFloatMetaField, _wave0phase),     IG_FIELD(igFloatMetaField, _wave1phase),
    IG_FIELD(igFloatMetaField, _wave2phase),     IG_FIELD(igFloatMetaField, _wave3phase),
};
// The parent is igDrawableAttr, as in the class declaration, and must stay in step with it.
IG_DEFINE_META(igASPWaterAttr, igDrawableAttr, .fields = &igASPWaterAttr::_fields, .libraryGuard = &igAttrsLibraryGuard)

void igASPWaterAttr::apply(igVisualContext*) {}

void igASPWaterAttr::capture(igVisualContext*) {}

// For example, wave 2 writes _wave2numX, _wave2numY, _wave2amplitude, _wave2frequency and
// _wave2phase, and leaves the other waves alone.
void igASPWaterAttr::setWave(int wave, int numX, int numY, float amplitude, float frequency, float phase) {
  if (!isWaterWave(wave)) return;
  this->*kWaterNumX[wave] = numX;
  this->*kWaterNumY[wave] = numY;
  this->*kWaterAmplitude[wave] = amplitude;
  this->*kWaterFrequency[wave] = frequency;
  this->*kWaterPhase[wave] = phase;
}

// Returns no status, so callers that may pass a bad index should initialise the out-parameters
// first.
void igASPWaterAttr::getWave(int wave, int& numX, int& numY, float& amplitude, float& frequency, float& phase) {
  if (!isWaterWave(wave)) return;
  numX = this->*kWaterNumX[wave];
  numY = this->*kWaterNumY[wave];
  amplitude = this->*kWaterAmplitude[wave];
  frequency = this->*kWaterFrequency[wave];
  phase = this->*kWaterPhase[wave];
}

}  // namespace Gap::Attrs
