// A save record kept as a host file, for headless runs that start from a
// given state of the game: either the record's exact bytes, or the system
// save's data file as the save-data utility writes it under the memory stick
// ("SECURE.BIN": its 16-byte header, tagged with this game's key, then the
// record).
#pragma once

#include <string>

#include "game/app/save/CKruSaveData.h"

// Reads the host file at `path` into `record` and runs the record's own
// checks, as a load from the memory stick does (CKruSaveData::ClampLoaded);
// `repaired` tells whether they changed a value. False with the reason in
// `error`, `record` unchanged, when the file cannot be read, its size is
// neither form's, or its header is not one of this game's system saves.
bool ReadSaveRecordFile(const std::string& path, CKruSaveData& record, bool& repaired, std::string& error);
// Writes `record`'s bytes to the host file at `path`; false when it cannot.
bool WriteSaveRecordFile(const std::string& path, const CKruSaveData& record);
