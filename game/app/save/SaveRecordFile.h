// A save record kept as a host file: its exact bytes, for headless runs that
// start from a given state of the game.
#pragma once

#include <string>

#include "game/app/save/CKruSaveData.h"

// Reads the host file at `path` into `record`; false with the reason in
// `error`, `record` unchanged, when it cannot be read or its size is not
// the record's.
bool ReadSaveRecordFile(const std::string& path, CKruSaveData& record, std::string& error);
// Writes `record`'s bytes to the host file at `path`; false when it cannot.
bool WriteSaveRecordFile(const std::string& path, const CKruSaveData& record);
