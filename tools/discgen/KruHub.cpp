/*
 * Gathers the hub's contents for the data archive as records of id, name and bytes, appended to
 * one list. WriteHubContents drives the work: scenes, sprite sets and singer files first, the text
 * table last. Text rows are converted into a vector whose index is the text id, and that vector is
 * then written out as the table. The conversion uses text tables registered globally, so they must
 * be in place before a compile function runs. A step that fails returns false with a message, and
 * the list may by then hold the contents of earlier steps.
 */
#include "tools/discgen/KruHub.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "game/edit/EditTexts.h"
#include "game/room/core/RoomTexts.h"
#include "game/stage/CharaTables.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruHubScenes.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscSingerMotions.h"

namespace koru2::discgen {
namespace {

// The hub dresses its singers in any of the built-in modules.
constexpr int kHubModules = 106;
constexpr int kHubMotionSetBase = 263;
// Each character takes three ids from here, one per variant 0 to 2: character 2 with variant 1
// gives 670 + 6 + 1 = 677.
constexpr int kHubHeadMotionBase = 670;
// A module with this variant gets a motion set but no head motions.
constexpr int kNoVariant = 3;
// The longest text the table takes, in bytes of game text.
constexpr int kMaxTextBytes = 255;

// Low byte first whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
void putWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The id is padded to four digits: "set", 101 and ".png" give "set0101.png". Names are cut at 31
// characters.
std::string numbered(const char* prefix, int id, const char* suffix) {
  char name[32];
  std::snprintf(name, sizeof(name), "%s%04d%s", prefix, id, suffix);
  return name;
}

// The set number of a file named "set<n>_<anything>.txt"; -1 otherwise.
int setNumberOf(const std::string& file) {
  // The length is tested before the ending, since size() - 4 would wrap round for a name shorter
  // than four characters.
  if (file.rfind("set", 0) != 0 || file.size() < 8 || file.compare(file.size() - 4, 4, ".txt") != 0) return -1;
  int number = 0;
  size_t i = 3;
  // Takes five digits at most, which keeps the number within an int. "set101_a.txt" stops at the
  // '_' with 101; a sixth digit stands where the '_' must be and gives -1.
  for (; i < file.size() && i < 8 && file[i] >= '0' && file[i] <= '9'; ++i) number = number * 10 + (file[i] - '0');
  return i > 3 && i < file.size() && file[i] == '_' ? number : -1;
}

// The hub singer files of every built-in module; modules of one character
// share their motion set, and of one character and variant their head
// motions.
bool writeHubSingerFiles(std::vector<HubContent>& out, std::string& message) {
  using namespace Gap::Sg::discgen;
  // Made once; the modules below get copies of these bytes under their own ids.
  std::vector<DiscSceneFile> singer;
  if (!Gap::Sg::discgen::writeSingerFiles(singer, message)) return false;
  // The pointer leads into `singer`, which must not change while one is in use; null when the id
  // is missing.
  auto bytesOf = [&](int id) -> const std::string* {
    for (const DiscSceneFile& file : singer)
      if (file.id == id) return &file.bytes;
    return nullptr;
  };
  // Searches the whole list, earlier writers' contents included, so the first content with an id
  // stays.
  auto listed = [&](int id) {
    return std::any_of(out.begin(), out.end(), [&](const HubContent& file) { return file.id == id; });
  };
  for (int module = 0; module < kHubModules; ++module) {
    const int c = stage::GetSongTableValue(module);
    const int v = stage::GetSongTableValueB(module);
    // The motion set's bytes are the same for every character, while the head motions differ by
    // variant only.
    const std::string* motions = bytesOf(kSingerMotionSets[0]);
    const std::string* head = v == kNoVariant ? nullptr : bytesOf(singerFaceMotionFile(0, v));
    if (!motions || (v != kNoVariant && !head)) {
      message = "the singer's motion files are missing";
      return false;
    }
    const int motionId = kHubMotionSetBase + c;
    if (!listed(motionId)) out.push_back({motionId, numbered("motion", motionId, ".igb"), *motions});
    // For variant 3 this number would be variant 0 of the next character, so `head` has to be
    // tested before it is used.
    const int headId = kHubHeadMotionBase + 3 * c + v;
    if (head && !listed(headId)) out.push_back({headId, numbered("face", headId, ".igb"), *head});
  }
  return true;
}

// The highest text id: ids are 16-bit.
constexpr size_t kMaxTextId = 32767;

// Appends the rows of a texts.tsv, whose ids rise from texts.size() on. A
// gap (a block of ids one screen keeps for itself) holds empty texts.
bool readTextRows(const std::string& text, std::vector<std::string>& texts, std::string& message) {
  return forEachTableRow(text, [&](const std::string& where, const std::string& line) {
    const size_t tab = line.find('\t');
    const std::string idText = tab == std::string::npos ? std::string() : line.substr(0, tab);
    // Five digits at most keep stoul from overflowing. A leading zero is refused, so "0" itself is
    // let through separately below; anything else malformed becomes kMaxTextId + 1 and fails the
    // range test.
    const bool digits = !idText.empty() && idText.size() <= 5 &&
                        idText.find_first_not_of("0123456789") == std::string::npos && idText[0] != '0';
    const size_t id = digits ? std::stoul(idText) : (idText == "0" ? 0 : kMaxTextId + 1);
    // An id below the size is a repeat or a step back. Refusing it here also means the resize
    // below can only grow the vector.
    if (id < texts.size() || id > kMaxTextId) {
      message = where + "needs an id from " + std::to_string(texts.size()) + " to " + std::to_string(kMaxTextId) +
                ", a tab and a text";
      return false;
    }
    // With 3 texts and id 5, ids 3 and 4 become empty texts and the new one lands at index 5.
    texts.resize(id);
    // A row without a tab has failed the id test already, so `tab` is a real position here. Later
    // tabs belong to the text.
    const std::string utf8 = line.substr(tab + 1);
    char game[kMaxTextBytes + 1] = {};
    ui::Utf8ToGameText(game, kMaxTextBytes, utf8.c_str());
    char back[4 * kMaxTextBytes + 1] = {};
    ui::GameTextToUtf8(back, sizeof(back), game);
    // Converting back shows any loss: a text cut at the limit or a character without a code no
    // longer equals the source.
    if (utf8.empty() || utf8 != back) {
      message = where + "the text is empty, longer than " + std::to_string(kMaxTextBytes) +
                " bytes of game text or has a character game text lacks";
      return false;
    }
    texts.emplace_back(game);
    return true;
  });
}

// The text table of `texts` (game text each).
std::string textTableBytes(const std::vector<std::string>& texts) {
  std::string bytes;
  putWord(bytes, static_cast<uint32_t>(texts.size()));
  // The first text follows the count and the offsets. For "ab" and an empty text the offsets are
  // 12 and 15, and the table is 16 bytes long; an empty text still takes its zero byte.
  uint32_t offset = static_cast<uint32_t>(4 + 4 * texts.size());
  for (const std::string& t : texts) {
    putWord(bytes, offset);
    offset += static_cast<uint32_t>(t.size() + 1);
  }
  for (const std::string& t : texts) bytes.append(t).push_back('\0');
  return bytes;
}

}  // namespace

// The rows start from an empty vector, so any id from 0 may come first. `bytes` is left alone on
// failure.
bool CompileHubTexts(const std::string& text, std::string& bytes, std::string& message) {
  std::vector<std::string> texts;
  if (!readTextRows(text, texts, message)) return false;
  bytes = textTableBytes(texts);
  return true;
}

bool CompileProgramTexts(const std::string& hubText, const std::string& editText, std::string& bytes,
                         std::string& message) {
  // An empty room text leaves the room's block out, so the table ends with the last edit row.
  return CompileProgramTexts(hubText, editText, std::string(), bytes, message);
}

bool CompileProgramTexts(const std::string& hubText, const std::string& editText, const std::string& roomText,
                         std::string& bytes, std::string& message) {
  std::vector<std::string> texts;
  if (!readTextRows(hubText, texts, message)) {
    message = "hub/texts.tsv: " + message;
    return false;
  }
  // Tested before the resize, which would otherwise drop the hub's last texts. Exactly
  // kEditTextBase texts still fit, as their ids end one below the base.
  if (texts.size() > static_cast<size_t>(edit::kEditTextBase)) {
    message = "hub/texts.tsv: more than " + std::to_string(edit::kEditTextBase) + " texts";
    return false;
  }
  // Besides filling the gap, this makes the base the lowest id that readTextRows accepts from the
  // edit's rows.
  texts.resize(edit::kEditTextBase);
  if (!readTextRows(editText, texts, message)) {
    message = "edit/texts.tsv: " + message;
    return false;
  }
  if (!roomText.empty()) {
    // The same order as for the edit: test, pad, then read.
    if (texts.size() > static_cast<size_t>(LumisongRoom::kRoomTextBase)) {
      message = "edit/texts.tsv: more than " + std::to_string(LumisongRoom::kRoomTextBase) + " texts";
      return false;
    }
    texts.resize(LumisongRoom::kRoomTextBase);
    if (!readTextRows(roomText, texts, message)) {
      message = "room/texts.tsv: " + message;
      return false;
    }
  }
  bytes = textTableBytes(texts);
  return true;
}

bool WriteFolderSpriteSets(const std::string& folder, std::vector<HubContent>& out, std::string& message) {
  std::vector<std::pair<int, std::string>> sets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    const int number = setNumberOf(file);
    // Leaves out other files (-1) and also set 0, whose description would need the id -1.
    if (number > 0) sets.emplace_back(number, file);
  }
  // A folder that cannot be opened gives an empty walk, so the error is looked at after the loop.
  if (error) {
    message = "cannot read " + folder;
    return false;
  }
  // A folder is walked in no fixed order; sorting by number, then name, keeps the order of
  // contents the same from run to run.
  std::sort(sets.begin(), sets.end());
  for (const auto& [number, file] : sets) {
    SpriteSetFiles files;
    if (!WriteSpriteSetFile(folder + "/" + file, files, message)) {
      message = file + ": " + message;
      return false;
    }
    // Each set fills two ids: set 101 is contents 100 and 101, so the next number free for a set
    // is 103. Both names carry the set's own number.
    out.push_back({number - 1, numbered("set", number, ".txt"), std::move(files.description)});
    out.push_back({number, numbered("set", number, ".png"), std::move(files.texture)});
  }
  return true;
}

bool WriteHubContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message) {
  std::vector<Gap::Sg::discgen::DiscSceneFile> scenes;
  if (!Gap::Sg::discgen::writeHubSceneFiles(scenes, message)) return false;
  for (Gap::Sg::discgen::DiscSceneFile& scene : scenes) out.push_back({scene.id, scene.name, std::move(scene.bytes)});
  if (!WriteFolderSpriteSets(dataDir + "/hub", out, message) || !writeHubSingerFiles(out, message)) return false;

  std::string tableG, tableU, hubText, editText, roomText, table;
  if (!WriteGameTextTables(tableG, tableU, message) || !readHostFile(dataDir + "/hub/texts.tsv", hubText, message) ||
      !readHostFile(dataDir + "/edit/texts.tsv", editText, message) ||
      !readHostFile(dataDir + "/room/texts.tsv", roomText, message))
    return false;
  // The registered pointers lead into the local strings tableG and tableU. They are cleared after
  // the compile whether it succeeded or not, before those strings go away; hence the result is
  // kept and tested afterwards.
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
  const bool compiled = CompileProgramTexts(hubText, editText, roomText, table, message);
  ui::SetGameTextTables(nullptr, nullptr);
  if (!compiled) return false;
  out.push_back({kHubTextFile, kHubTextName, std::move(table)});
  return true;
}

}  // namespace koru2::discgen
