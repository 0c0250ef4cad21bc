// The generated memory stick's predecessor edit save: "EDIT00" of the
// predecessor's title "KRUA00011", built from data/kr1edit/edit00.txt
// (Kr1EditText.h) and written as the save-data utility keeps a save: the
// folder PSP/SAVEDATA/KRUA00011EDIT00/ with the data file (the 35,828-byte
// record, tagged with the predecessor edit saves' key), the metadata, the
// icon and the picture.
#pragma once

#include <string>

struct Kr1EditRecord;

namespace koru2::kr1edit {

inline constexpr const char* kSampleKr1EditSave = "EDIT00";
inline constexpr const char* kSampleKr1EditFile = "kr1edit/edit00.txt";

std::string Kr1EditSaveFolder(const std::string& msRoot, const std::string& saveName);

// Writes `record` as the predecessor edit save `saveName` under the stick's
// root; false with a message when a file cannot be made or written.
bool WriteKr1EditSave(const std::string& msRoot, const std::string& saveName, const Kr1EditRecord& record,
                      std::string& message);

// The record of `dataDir`'s kr1edit/edit00.txt; false with a message naming
// the file when it cannot be read or built. Registers the game's text
// tables while it reads.
bool BuildSampleKr1Edit(const std::string& dataDir, Kr1EditRecord& record, std::string& message);

// "EDIT00" from the sample description, unless the stick holds one already
// (a player's save is never overwritten).
bool WriteSampleKr1EditSave(const std::string& msRoot, const std::string& dataDir, std::string& message);

}  // namespace koru2::kr1edit
