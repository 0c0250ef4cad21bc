// The edit catalogues' content past what the songs use: 3D stages, props,
// stage effects and the files of motion rows, for the edit's setup pages
// and their previews. The disc holds a file of these ranges when
// contents.tsv names it as below, so the table decides how many there are:
// - stage row r (1 to 110), file 714 + 2 r, "stage<id>.igb": laid out as
//   the songs' stage (igDiscStage.h) in colours of its own, with 2 + r % 5
//   pillars on a ring;
// - props 1333 to 1350, "prop<id>.igb": one box in a colour of its own
//   (the prop lists of data/catalogues/props.tsv);
// - hand-item models 1400 to 1517, "hand<id>.igb": one box reaching down
//   from the hand as the songs' items (igDiscHandItems.h), of a length,
//   width and colour of its own;
// - effect e (0 to 25), file 2184 + e, "effect<id>.igb": one copy of the
//   look of fixed effect e % 6 fading over its length (igDiscEffects.h);
// - motion row r (2 to 131), file 1656 + 4 r, "motion<id>.igb": two body
//   motions, the idle (an appended file's first motion is skipped) and the
//   row's own; its face files 1657 + 4 r + v for face values v 0 to 2,
//   "face<id>.igb": the head's idle and the row's face motion.
// Four-digit ids in the names, as the table's other files. They are written
// after the songs' files, which so keep their bytes.
#pragma once

#include <string>

namespace Gap::Sg::discgen {

inline constexpr int kEditStageFileBase = 714;
inline constexpr int kEditStageFirstRow = 1;
inline constexpr int kEditStageLastRow = 110;
inline constexpr int kEditPropFirstFile = 1333;
inline constexpr int kEditPropLastFile = 1350;
inline constexpr int kEditHandItemFirstFile = 1400;
inline constexpr int kEditHandItemLastFile = 1517;
inline constexpr int kEditEffectFirstFile = 2184;
inline constexpr int kEditEffectCount = 26;
inline constexpr int kEditMotionFileBase = 1656;
inline constexpr int kEditMotionFirstRow = 2;
inline constexpr int kEditMotionRows = 132;

// The name the disc gives file `id` of these ranges; "" for any other id.
std::string editResourceFileName(int id);

// The bytes of file `id`; false with a message for an id of none of these
// ranges or when the writer fails. Registers the classes it writes.
bool writeEditResourceBytes(int id, std::string& bytes, std::string& message);

}  // namespace Gap::Sg::discgen
