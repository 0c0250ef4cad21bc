// The module pictures: one a built-in module, by its id 0 to 105, and one
// for every extra-content module (106). They fill three sprite sets, 64
// frames at most in a set: picture n is frame n of set 704 for n below 64,
// frame n - 64 of set 706 below 96, and frame n - 96 of set 708 from 96
// on. The module windows' thumbnail loads the three sets into its slots 0
// to 2; the catalogue shows its modules from the same frames.
#pragma once

#include <cstdint>

namespace app {

inline constexpr int32_t kModulePictureSets[] = {704, 706, 708};
inline constexpr int32_t kModulePictureSetCount = 3;
// Every extra-content module shows this one picture.
inline constexpr int32_t kExtraModulePicture = 106;
inline constexpr int32_t kModulePictureCount = kExtraModulePicture + 1;

// The index (0 to 2) into kModulePictureSets of picture `picture`; 0 for a
// picture below 0.
int32_t GetModulePictureSet(int32_t picture);
// Its frame in that set; 0 for a picture below 0.
int32_t GetModulePictureFrame(int32_t picture);

}  // namespace app
