// The staff roll's files on the generated disc: its script (file 204 of
// the script archive) compiled from data/staffroll/script.txt, its
// singer and effect model (IGB files of the disc's singer and prop
// builders), its four stage models (KruStaffRollStages.h) and its eight
// sprite sets from data/staffroll/. The camera scene 2308, the sound banks and the music
// come with the disc's other scenes and sounds.
//
// Script text, one entry a line ('#' starts a comment; DELAY in ms):
//   texthold DELAY ALIGN ROW HOLD SCALE R G B SPEED TEXT   (kind 0)
//   text DELAY ALIGN ROW SCALE R G B SPEED TEXT            (kind 1)
//   picturehold DELAY ALIGN ROW PICTURE HOLD SPEED         (kind 2)
//   picture DELAY ALIGN ROW PICTURE SPEED                  (kind 3)
//   background DELAY BACKGROUND FADE                       (kind 4)
//   effect DELAY ON                                        (kind 5)
//   motion DELAY MOTION                                    (kind 6)
//   speed DELAY PIXELS_PER_SECOND                          (kind 7)
//   end DELAY                                              (kind 8)
// TEXT is the rest of the line, printable ASCII; SCALE in thousandths,
// HOLD and FADE in ms, SPEED a signed byte (factor 2^(SPEED/10)).
#pragma once

#include <string>
#include <vector>

namespace koru2::discgen {

inline constexpr int kStaffRollScriptId = 204;
inline constexpr const char* kStaffRollScriptName = "staffroll0204.bin";

// The binary script of the text; false with "line N: ..." in `message`.
bool CompileStaffRollScript(const std::string& text, std::string& bytes, std::string& message);

// One content of the staff roll: archive ("data" or "script"), id, name
// and bytes.
struct StaffRollContent {
  std::string archive;
  int id;
  std::string name;
  std::string bytes;
};

// Every staff-roll content the generator writes from `dataDir`; false with
// a message when one cannot be made. Needs the scene-graph library
// registered.
bool WriteStaffRollContents(const std::string& dataDir, std::vector<StaffRollContent>& out, std::string& message);

}  // namespace koru2::discgen
