#include "game/room/activities/Mp3TheaterMessages.h"

#include <iterator>

#include "game/room/core/RoomTexts.h"

namespace LumisongRoom {
namespace {

constexpr Mp3TheaterMessage kMessages[] = {
    {2, false, 22, 4, -1, -1},  // 0 keep the edited list?
    {3, false, 22, 4, -1, -1},  // 1 throw the edits away?
    {3, false, 22, 4, 1, -1},   // 2 delete the list <name>?
    {3, false, 22, 4, -1, -1},  // 3 stop making the new list?
    {3, false, 22, 4, -1, -1},  // 4 the last entry: delete the list?
    {2, false, 22, 4, -1, -1},  // 5 no list: make one?
    {2, true, 22, 4, -1, 0},    // 6 no list to delete
    {1, false, 0, 2, -1, -1},   // 7 leave the theater?
    {2, true, 22, 4, -1, 0},    // 8 the list is full
    {2, true, 22, 4, -1, -1},   // 9 three lists already
    {2, true, 22, 4, -1, -1},   // 10 cannot play
};
static_assert(std::size(kMessages) == 11, "messages 0 to 10");

// The room text of a message's line: the texts run on through the
// messages, skipping the name and blank lines.
int32_t TextId(const Mp3TheaterMessage& message, int32_t line) {
  int32_t id = kTextMp3MessageLine0;
  for (const Mp3TheaterMessage& row : kMessages) {
    for (int32_t i = 0; i < row.lines; ++i) {
      if (i == row.nameLine || i == row.blankLine) continue;
      if (&row == &message && i == line) return id;
      ++id;
    }
  }
  return -1;
}

}  // namespace

const Mp3TheaterMessage& GetMp3TheaterMessage(int32_t number) {
  return number >= 0 && number < static_cast<int32_t>(std::size(kMessages)) ? kMessages[number] : kMessages[0];
}

const char* GetMp3TheaterMessageLine(const Mp3TheaterMessage& message, int32_t line, const char* name) {
  if (line == message.nameLine) return name != nullptr ? name : "";
  if (line == message.blankLine || line < 0 || line >= message.lines) return "";
  const int32_t id = TextId(message, line);
  return id < 0 ? "" : GetRoomText(id);
}

// States of the theater (CKruVRMp3Theater::State).
enum : int32_t { kTop = 0, kPick = 1, kPlayList = 2, kEdit = 3, kDelete = 4, kAdd = 5, kName = 7, kLeaving = 9 };

Mp3MessageAnswer AnswerMp3TheaterMessage(int32_t number, bool circle, int32_t listCount) {
  using enum Mp3MessageAction;
  const bool noneLeft = listCount <= 1;
  if (!circle) {
    switch (number) {
      case 0:
        return {kNone, -1, 1, false, false};
      case 1:
      case 4:
        return {kNone, kEdit, -1, false, false};
      case 2:
        return {kNone, kDelete, -1, false, false};
      case 3:
        return {kNone, kAdd, -1, false, false};
      case 5:
      case 7:
        return {kNone, kTop, -1, false, false};
      default:
        return {kNone, -1, -1, false, true};
    }
  }
  switch (number) {
    case 0:
      return {kNone, kPlayList, -1, false, false};
    case 1:
      return {kRestoreList, kPlayList, -1, false, false};
    case 2:
      return {kDeleteList, noneLeft ? kTop : kDelete, -1, false, false};
    case 3:
      return {kDeleteList, kTop, -1, true, false};
    case 4:
      return {kDeleteList, noneLeft ? kTop : kPlayList, -1, false, false};
    case 5:
      return {kCreateList, kName, -1, false, false};
    case 7:
      return {kLeave, kLeaving, -1, false, false};
    case 8:
      return {kNone, kEdit, -1, false, false};
    default:
      return {kNone, kTop, -1, false, false};
  }
}

Mp3TopMenuChoice DecideMp3TopMenu(int32_t item, int32_t listCount) {
  constexpr int32_t kNoListCreate = 5, kNoListToDelete = 6, kLeave = 7, kTooManyLists = 9, kLists = 3;
  switch (item) {
    case 0:
      return {kPick, -1, false};
    case 1:
      return listCount == 0 ? Mp3TopMenuChoice{-1, kNoListCreate, false} : Mp3TopMenuChoice{kPlayList, -1, false};
    case 2:
      return listCount >= kLists ? Mp3TopMenuChoice{-1, kTooManyLists, false} : Mp3TopMenuChoice{kName, -1, true};
    case 3:
      return listCount == 0 ? Mp3TopMenuChoice{-1, kNoListToDelete, false} : Mp3TopMenuChoice{kDelete, -1, false};
    default:
      return {-1, kLeave, false};
  }
}

}  // namespace LumisongRoom
