// kr1edit <description.txt> <record-file> [<ms-dir>]: builds a predecessor
// edit record from its text description (Kr1EditText.h) and writes its
// 35,828 bytes to the record file; with a memory-stick folder, also as the
// predecessor edit save "EDIT00" there (replacing one the stick holds).
#include <cstdio>
#include <memory>
#include <string>

#include "game/app/EngineStart.h"
#include "game/app/GameTextTables.h"
#include "game/app/Kr1EditRecord.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/kr1edit/Kr1EditSaveFile.h"
#include "tools/kr1edit/Kr1EditText.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s <description.txt> <record-file> [<ms-dir>]\n", argv[0]);
    return 2;
  }
  std::string text, tableG, tableU, message;
  if (!koru2::discgen::readHostFile(argv[1], text, message) ||
      !koru2::discgen::WriteGameTextTables(tableG, tableU, message)) {
    std::fprintf(stderr, "kr1edit: %s\n", message.c_str());
    return 1;
  }
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
  auto record = std::make_unique<Kr1EditRecord>();
  bool ok = koru2::kr1edit::BuildKr1EditFromText(text, *record, message);
  if (!ok) message = std::string(argv[1]) + ": " + message;
  ok = ok && koru2::discgen::writeHostFile(
                 argv[2], std::string(reinterpret_cast<const char*>(record->bytes), sizeof record->bytes), message);
  if (ok && argc == 4) {
    // The save's pictures are drawn by the engine's image writers.
    ok = startEngineCore();
    if (!ok) message = "the engine core did not start";
    ok = ok && koru2::kr1edit::WriteKr1EditSave(argv[3], koru2::kr1edit::kSampleKr1EditSave, *record, message);
  }
  if (!ok) {
    std::fprintf(stderr, "kr1edit: %s\n", message.c_str());
    return 1;
  }
  std::printf("wrote %s\n", argv[2]);
  return 0;
}
