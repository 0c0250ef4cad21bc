/*
 * Runs one text entry on the platform's on-screen keyboard: Open fills the record and starts it,
 * and Update watches for the status to return to none, then converts the UTF-16 entry to UTF-8.
 * One buffer serves as both starting text and output, so opening with null offers the previous
 * content again.
 */
#include "game/app/system/CTovPspOsk.h"

#include <cstring>

#include "game/app/system/CSysDialogState.h"

namespace {

// The input types the keyboard offers: letters, digits, symbols and the
// kana sets.
constexpr int kInputTypes = 0xD305;

}  // namespace

CTovPspOsk::CTovPspOsk() { CSysDialogState::Set(kSysDialogKeyboard); }

CTovPspOsk::~CTovPspOsk() { CSysDialogState::Set(kSysDialogNone); }

void CTovPspOsk::SetLimit(int32_t limit) { _limit = limit; }

int32_t CTovPspOsk::Open(const char* initialText) {
  if (initialText) {
    std::memset(_text, 0, sizeof _text);
    // 62 bytes: at most 30 units and the terminator.
    sceCccUTF8toUTF16(_text, (kTextUnits - 1) * 2 + 2, reinterpret_cast<const SceCccUTF8*>(initialText));
  }
  std::memset(&_params, 0, sizeof _params);
  std::memset(&_field, 0, sizeof _field);
  _params.base.size = sizeof _params;
  _params.base.graphicsThread = 17;
  _params.base.accessThread = 19;
  _params.base.fontThread = 18;
  _params.base.soundThread = 16;
  _params.datacount = 1;
  // The record holds pointers into this object, so the object must stay alive until the keyboard
  // has shut down.
  _params.data = &_field;
  _field.unk_00 = 1;
  _field.inputtype = kInputTypes;
  _field.lines = 1;
  _field.desc = _description;
  _field.intext = _text;
  _field.outtextlength = kTextUnits;
  _field.outtext = _text;
  _field.outtextlimit = _limit;
  const int32_t result = sceUtilityOskInitStart(&_params);
  _open = 1;
  return result;
}

int32_t CTovPspOsk::Update() {
  if (!_open || sceUtilityOskGetStatus() != PSP_UTILITY_DIALOG_NONE) return 0;
  int units = 0;
  while (units < kTextUnits && _text[units] != 0) ++units;
  // The terminator is not counted: 5 units give 10 bytes.
  _textBytes = units * 2;
  // A terminated copy: the keyboard may have filled every unit.
  SceCccUTF16 text[kTextUnits + 1] = {};
  std::memcpy(text, _text, units * sizeof(SceCccUTF16));
  _resultLength = sceCccUTF16toUTF8(reinterpret_cast<SceCccUTF8*>(_result), kResultBytes, text);
  return 1;
}

// The result field starts as zero, so this answers 1 even before Open; ask only after Update has
// answered 1.
int32_t CTovPspOsk::IsAccepted() const { return _params.base.result == 0 ? 1 : 0; }

const void* CTovPspOsk::GetText(int32_t form) const {
  if (form == 1) return _result;
  if (form == 0) return _text;
  return nullptr;
}
