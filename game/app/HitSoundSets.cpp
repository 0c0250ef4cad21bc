/*
 * Finds a hit-sound set's row by using the set number as the index into a fixed table.
 */
#include "game/app/HitSoundSets.h"

#include <iterator>

namespace {

// Order matters, as a row's position is its set number: set 1 is 1534, set 4 is 1535.
constexpr HitSoundSetRow kHitSoundSets[] = {
    {-1},   {1534}, {121}, {122}, {1535}, {1536}, {1537}, {124}, {125}, {1539}, {1540}, {126},  {127}, {128}, {129},
    {1538}, {130},  {131}, {132}, {133},  {134},  {135},  {136}, {137}, {138},  {139},  {140},  {141}, {142}, {143},
    {144},  {145},  {147}, {148}, {149},  {150},  {151},  {152}, {153}, {154},  {1541}, {1542}, {155},
};
static_assert(std::size(kHitSoundSets) == kHitSoundSetCount, "sets 0 to 42");

}  // namespace

const HitSoundSetRow* GetHitSoundSetEntry(int32_t set) {
  if (set < 0 || set >= kHitSoundSetCount) return nullptr;
  return &kHitSoundSets[set];
}
