// The MP3 theater's eleven messages (their windows, their lines and what
// their answers lead to) and what the top menu's items lead to. Lines are
// room texts in order from the first message's first line; a message may
// show a list's name or a blank line in its place.
#pragma once

#include <cstdint>

namespace LumisongRoom {

struct Mp3TheaterMessage {
  int8_t lines;
  // A plain notice without button hints (CROSS does nothing).
  bool plain;
  // Text columns and rows; width 0: as wide as the first line.
  int8_t width;
  int8_t rows;
  // The line that shows the list's name, the blank line (-1 none).
  int8_t nameLine;
  int8_t blankLine;
};

// Message 0 to 10; message 0's row for any other number.
const Mp3TheaterMessage& GetMp3TheaterMessage(int32_t number);
// Line `line` of the message: a room text, `name`, or "".
const char* GetMp3TheaterMessageLine(const Mp3TheaterMessage& message, int32_t line, const char* name);

// What an answer to a message does before the theater moves on.
enum class Mp3MessageAction : int32_t {
  kNone,
  kRestoreList,  // the list being edited back as it was before the editor
  kDeleteList,   // the list being worked on deleted
  kCreateList,   // a new list is started
  kLeave,        // the theater is left
};

struct Mp3MessageAnswer {
  Mp3MessageAction action;
  // The next state, or a next message (-1 none) shown instead.
  int32_t next;
  int32_t message;
  bool clearCreating;
  // CROSS on a plain notice does nothing.
  bool ignored;
};

// CIRCLE (or CROSS) on message `number` while `listCount` lists exist
// (before any deletion the answer makes).
Mp3MessageAnswer AnswerMp3TheaterMessage(int32_t number, bool circle, int32_t listCount);

// The top menu's item `item` decided (-1: cancelled) while `listCount`
// lists exist: a next state, or a message shown instead (-1 none);
// `create` starts a new list.
struct Mp3TopMenuChoice {
  int32_t next;
  int32_t message;
  bool create;
};
Mp3TopMenuChoice DecideMp3TopMenu(int32_t item, int32_t listCount);

}  // namespace LumisongRoom
