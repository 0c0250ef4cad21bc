// The on-screen keyboard utility.
//
// Headless, nobody types: the keyboard answers from a preset
// (setOskAnswer), after the preset number of updates while visible. Without
// a preset it closes accepted with the initial text unchanged.
#pragma once

#include <string>

#include "platform/utility/ccc.h"
#include "platform/utility/utility_params.h"

// The field's result word.
enum : int {
  PSP_UTILITY_OSK_RESULT_UNCHANGED = 0,
  PSP_UTILITY_OSK_RESULT_CANCELLED = 1,
  PSP_UTILITY_OSK_RESULT_CHANGED = 2,
};

// The record's result word (base.result) when the user cancelled.
constexpr int PSP_UTILITY_OSK_CANCELLED = 1;

// One input field, 52 bytes.
struct SceUtilityOskData {
  int unk_00;
  int unk_04;
  int language;
  int unk_12;
  int inputtype;
  int lines;
  int unk_24;
  SceCccUTF16* desc;
  SceCccUTF16* intext;
  // Units the output buffer holds, terminator included.
  int outtextlength;
  SceCccUTF16* outtext;
  int result;
  // Most characters the user may enter.
  int outtextlimit;
};
static_assert(sizeof(SceUtilityOskData) == 52, "console layout");

struct SceUtilityOskParams {
  SceUtilityParamBase base;
  int datacount;
  SceUtilityOskData* data;
  int state;
  int unk_60;
};
static_assert(sizeof(SceUtilityOskParams) == 64, "console layout");

// 0, or an error: the keyboard is running, the record is null or not 64
// bytes, or it holds no field. The record and its buffers must stay until
// the keyboard has shut down.
int sceUtilityOskInitStart(SceUtilityOskParams* params);
int sceUtilityOskGetStatus();
// At status 2: steps the keyboard by `vblanks` (0 allowed); when the preset
// answer is due, writes the text into the field's output buffer (bounded
// by its length and limit), the field and record results, and moves to 3.
int sceUtilityOskUpdate(int vblanks);
int sceUtilityOskShutdownStart();

namespace platform::utility {
// The next keyboard closes after `updates` (at least 1) updates while
// visible, with `text` (UTF-8) as entered, accepted or cancelled. The preset
// serves every later keyboard until changed.
void setOskAnswer(const std::string& text, bool accepted, int updates = 1);
// Back to no preset and status 0. For tests.
void resetOsk();
}  // namespace platform::utility
