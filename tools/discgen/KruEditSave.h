// The generated memory stick's edit save "EDIT00": a small edit described
// in data/edit/edit00.txt (its header tells the lines), made into an edit
// record through the edit's own event writers (CKruEditData's Put methods)
// and written as the save-data utility keeps an edit save: the folder
// PSP/SAVEDATA/KRUA00012<name>/ under the stick's root with the data file
// (the 295,940-byte chart area, tagged with the edit saves' key), the
// metadata file with the texts CKruEditSave gives, the icon and the
// picture.
#pragma once

#include <string>

class CKruEditData;

namespace koru2::discgen {

inline constexpr const char* kSampleEditSave = "EDIT00";
inline constexpr const char* kSampleEditFile = "edit/edit00.txt";

// Makes `edit` from the description `text`: a cleared chart, the default
// events at slot 0, then the settings and events in their order. False
// with "line N: ..." for an unknown line, a malformed or out-of-range
// value, or an event the event list refuses. The game's text tables must
// be registered (ui::SetGameTextTables).
bool BuildEditFromText(const std::string& text, CKruEditData& edit, std::string& message);

// The save folder's host path of `saveName` under the stick's root.
std::string EditSaveFolder(const std::string& msRoot, const std::string& saveName);

// Writes `edit`'s chart area as the edit save `saveName` under the stick's
// root `msRoot`; false with a message when a file cannot be made or
// written. Needs the engine core and the graphics library started and the
// game's text tables registered.
bool WriteEditSave(const std::string& msRoot, const std::string& saveName, const CKruEditData& edit,
                   std::string& message);

// "EDIT00" from data/edit/edit00.txt of `dataDir`, unless the stick holds
// one already (a player's edit is never overwritten); false with a message
// naming the file when it cannot be read, built or written.
bool WriteSampleEditSave(const std::string& msRoot, const std::string& dataDir, std::string& message);

}  // namespace koru2::discgen
