// The MP3 timing page of the tool menu: the start offset of the player's
// MP3 file (the edit's preroll), edited digit by digit while the file can
// be heard, with the tempo of measure 1 and its beat length as a guide.
#include "game/edit/screens/EditMp3TimingPage.h"

#include <algorithm>
#include <cstdlib>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CLoadingIndicator.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"

// A step carries into the higher digits because it is added to the whole offset: 59,500 stepped up
// by digit 2 becomes 60,500, which shows as one minute. Near the limit it is cut: 599,500 gives
// 599,999. A digit out of range or direction 0 leaves the offset as it is, apart from the clamp.
int32_t edit::StepOffset(int32_t ms, int32_t digit, int32_t direction) {
  const int32_t step = digit >= 0 && digit < kOffsetDigits ? kOffsetDigitStep[digit] : 0;
  // The sum is made in 64 bits so that an offset near the int32_t limits cannot overflow before it
  // is clamped.
  const int64_t stepped = static_cast<int64_t>(ms) + (direction < 0 ? -step : direction > 0 ? step : 0);
  return static_cast<int32_t>(std::clamp<int64_t>(stepped, -kOffsetMaxMs, kOffsetMaxMs));
}

edit::OffsetDigits edit::SplitOffset(int32_t ms) {
  // Clamping first keeps the minutes to one digit and keeps std::abs away from the lowest int32_t,
  // which has no positive counterpart.
  const int32_t clamped = std::clamp(ms, -kOffsetMaxMs, kOffsetMaxMs);
  const int32_t size = std::abs(clamped);
  OffsetDigits digits{{size / 60000}, clamped < 0};
  int32_t rest = size % 60000;
  // Filled from the right: -83,456 gives 1 minute and a rest of 23,456, so the digits are 1, 2, 3,
  // 4, 5, 6 and negative is true.
  for (int32_t digit = kOffsetDigits - 1; digit >= 1; --digit) {
    digits.value[digit] = rest % 10;
    rest /= 10;
  }
  return digits;
}

namespace {

// Values of mp3PageStep. CIRCLE leads through kMp3Confirm and kMp3Stored to kMp3Done, or to
// kMp3Cancelled if the offset is unchanged; CROSS goes to kMp3Cancelled directly. Both end steps
// share the default case, which cleans up.
enum Mp3PageStep : int32_t {
  kMp3SetUp = -2,
  kMp3Cancelled = -1,
  kMp3Edit = 0,
  kMp3Confirm = 1,
  kMp3Stored = 2,
  kMp3Done = 3,
};

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// The ids run without gaps from 32 to 52: boxes 34 to 39, the minus 40, digits 41 to 46,
// highlights 47 to 52. DeleteSprites relies on this, so a new sprite must stay within the range or
// move kLastSprite.
constexpr int32_t kUpArrow = 32;
constexpr int32_t kDownArrow = 33;
constexpr int32_t kFirstBox = 34;
constexpr int32_t kMinus = 40;
constexpr int32_t kFirstDigit = 41;
constexpr int32_t kFirstHighlight = 47;
constexpr int32_t kLastSprite = 52;
// Columns are 40 pixels apart, but 52 after the minutes and after the seconds' units, which leaves
// room for the unit texts.
constexpr int32_t kColumnX[edit::kOffsetDigits] = {0, 52, 92, 144, 184, 224};
constexpr int32_t kArrowFrame = 46;
constexpr int32_t kArrowAtLimitFrame = 47;
// The digit frames follow one another, so digit 7 is frame 38.
constexpr int32_t kFirstDigitFrame = 31;
// In seconds. Restarting at ten minutes keeps the printed minutes to a single digit.
constexpr float kMusicTimeLimit = 600.0f;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }
const char* Text(int32_t id) { return edit::GetEditText(id); }
void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

void CreateSprites() {
  ui::CSpriteManager& sprites = Sprites();
  for (int32_t digit = 0; digit < edit::kOffsetDigits; ++digit) {
    const auto x = static_cast<float>(kColumnX[digit]);
    sprites.CreateSprite(kGroup, 3, kFirstBox + digit, 33, 1, x + 111.0f, 120.0f, 1.0f);
    sprites.CreateSprite(kGroup, 1, kFirstDigit + digit, kFirstDigitFrame, 1, x + 120.0f, 127.0f, 0.5f);
    sprites.CreateSprite(kGroup, 3, kFirstHighlight + digit, 34, 1, x + 111.0f, 120.0f, 0.6f);
  }
  sprites.CreateSprite(kGroup, 1, kMinus, 41, 1, 86.0f, 127.0f, 1.0f);
  sprites.CreateSprite(kGroup, 0, kUpArrow, kArrowFrame, 1, 122.0f, 106.0f, 1.0f);
  sprites.CreateSprite(kGroup, 0, kDownArrow, kArrowFrame, 1, 122.0f, 156.0f, 1.0f);
  // Both arrows use the same frame, turned a quarter either way.
  sprites.SetRotation(kGroup, kUpArrow, 90.0f);
  sprites.SetRotation(kGroup, kDownArrow, -90.0f);
}

void DeleteSprites() {
  for (int32_t id = kUpArrow; id <= kLastSprite; ++id) Sprites().DeleteSprite(kGroup, id);
}

void ShowDigits(int32_t ms) {
  const edit::OffsetDigits digits = edit::SplitOffset(ms);
  for (int32_t digit = 0; digit < edit::kOffsetDigits; ++digit) {
    Sprites().SetFrame(kGroup, kFirstDigit + digit, 1, kFirstDigitFrame + digits.value[digit]);
  }
  Sprites().SetFrame(kGroup, kUpArrow, 0, ms >= edit::kOffsetMaxMs ? kArrowAtLimitFrame : kArrowFrame);
  Sprites().SetFrame(kGroup, kDownArrow, 0, ms <= -edit::kOffsetMaxMs ? kArrowAtLimitFrame : kArrowFrame);
}

// The selected digit must be 0 to 5, as it indexes kColumnX. The arrows move above and below its
// column: digit 2 puts them at x 214.
void ShowSelectedDigit(int32_t selected) {
  for (int32_t digit = 0; digit < edit::kOffsetDigits; ++digit) {
    Sprites().SetVisible(kGroup, kFirstHighlight + digit, digit == selected ? 1 : 0);
  }
  const auto x = static_cast<float>(kColumnX[selected] + 122);
  Sprites().SetPosition(kGroup, kUpArrow, x, 106.0f);
  Sprites().SetPosition(kGroup, kDownArrow, x, 156.0f);
}

// White text with a black shadow one pixel right and down.
template <typename... Args>
void PrintShadowed(int32_t x, int32_t y, const char* format, Args... args) {
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
  ScreenPrintf(x + 1, y + 1, format, args...);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(x, y, format, args...);
}

}  // namespace

// Runs one frame of the page and returns 1 when it is finished or there is no edit. The offset is
// edited in offsetMs and reaches the edit's preroll only through kMp3Confirm, so cancelling needs
// nothing undone.
int32_t CKruEditSession::RunMp3TimingPage() {
  if (edit == nullptr) return 1;
  const CPadState* pad = GetPadState();
  const auto pressed = [pad](int32_t button) { return pad != nullptr && pad->IsPressed(button); };
  const auto repeated = [pad](int32_t button) { return pad != nullptr && pad->IsRepeated(button); };
  bool setUpFrame = false;
  switch (mp3PageStep) {
    case kMp3SetUp:
      SetHelpText(Text(edit::kEditTextToolLabel), Text(edit::kEditTextMp3TimingLabel), nullptr);
      ShowHelpPanel(Text(edit::kEditTextHelpMp3Timing));
      offsetDigit = 0;
      mp3PageStep = kMp3Edit;
      mp3Playing = 0;
      mp3Time = 0.0f;
      // The preroll is in seconds; the conversion drops any fraction of a millisecond.
      offsetMs = static_cast<int32_t>(edit->GetPreroll() * 1000.0f);
      CreateSprites();
      ShowNoticeBanner({41, 33, 2, 11});
      mp3PageFirstFrame = 1;
      // Makes the code below set digits, highlight and arrows in this same call although nothing
      // has changed, and without the step sound.
      setUpFrame = true;
      break;
    case kMp3Edit:
      mp3PageFirstFrame = 0;
      break;
    case kMp3Confirm:
      // Uses the same truncating conversion as the set-up, so an untouched offset compares equal
      // even if the stored float is no exact millisecond, and the preroll is not rewritten.
      if (static_cast<int32_t>(edit->GetPreroll() * 1000.0f) == offsetMs) {
        mp3PageStep = kMp3Cancelled;
        return 0;
      }
      edit->SetPreroll(static_cast<float>(offsetMs) / 1000.0f);
      mp3PageStep = kMp3Stored;
      return 0;
    case kMp3Stored:
      mp3PageStep = kMp3Done;
      return 0;
    default:
      // The music must not play on after the page. mp3PageStep is left at its end value, so a
      // further call comes straight back here until it is set to kMp3SetUp again.
      if (mp3Playing != 0) GetSoundManager().StopBgmKinds(kBgmKindMp3);
      mp3Playing = 0;
      DeleteSprites();
      ui::GetLoadingIndicator().Hide();
      return 1;
  }

  // Kept from before the input, so the sounds and sprite updates below follow real changes: UP at
  // the upper limit, or LEFT on the first digit, stays silent.
  const int32_t offsetBefore = offsetMs;
  const int32_t digitBefore = offsetDigit;
  // One action a frame, in this order of priority: SQUARE, CIRCLE, CROSS, left or right, down or
  // up.
  if (pressed(kPadSquare)) {
    if (mp3Playing == 0) {
      GetSoundManager().EnableBgmKinds(kBgmKindMp3);
      GetSoundManager().PlayBgm(kBgmKindMp3, 0, 0, 0, 0.0f, -1.0f, 0.0f, 0.0f);
      mp3Time = 0.0f;
      mp3Playing = 1;
    } else {
      GetSoundManager().StopBgmKinds(kBgmKindMp3);
      mp3Playing = 0;
    }
  } else if (pressed(kPadCircle)) {
    mp3PageStep = kMp3Confirm;
    edit->SetRefresh();
    PlaySound(3);
  } else if (pressed(kPadCross)) {
    mp3PageStep = kMp3Cancelled;
    PlaySound(4);
  } else if (repeated(kPadLeft) || repeated(kPadRight)) {
    offsetDigit = std::clamp(offsetDigit + (repeated(kPadLeft) ? -1 : 1), 0, edit::kOffsetDigits - 1);
  } else if (repeated(kPadDown) || repeated(kPadUp)) {
    offsetMs = edit::StepOffset(offsetMs, offsetDigit, repeated(kPadDown) ? -1 : 1);
  }

  // StepOffset has already clamped its result; this also brings a preroll beyond the limits into
  // range when the page opens.
  offsetMs = std::clamp(offsetMs, -edit::kOffsetMaxMs, edit::kOffsetMaxMs);
  PrintShadowed(148, 141, "%s", Text(edit::kEditTextOffsetMinutes));
  PrintShadowed(240, 141, "%s", Text(edit::kEditTextOffsetSeconds));
  if (setUpFrame || offsetMs != offsetBefore) {
    ShowDigits(offsetMs);
    if (!setUpFrame) PlaySound(2);
  }
  if (setUpFrame || offsetDigit != digitBefore) {
    ShowSelectedDigit(offsetDigit);
    if (!setUpFrame) PlaySound(2);
  }
  Sprites().SetVisible(kGroup, kMinus, offsetMs < 0 ? 1 : 0);

  if (mp3Playing != 0) {
    // The time shown is summed from frame times since SQUARE started the music, not read from the
    // player. After a stop it keeps its last value until the next start.
    mp3Time += frameTime;
    if (mp3Time >= kMusicTimeLimit) mp3Time = 0.0f;
  }
  const auto musicMs = static_cast<int32_t>(mp3Time * 1000.0f);
  // 83,456 ms prints as 1, 23 and 456 with the unit texts between them.
  PrintShadowed(350, 220, "%1d%s%02d%s%03d", musicMs / 60000, Text(edit::kEditTextOffsetMinutes), musicMs / 1000 % 60,
                Text(edit::kEditTextOffsetSeconds), musicMs % 1000);
  // At least 1, because the beat length below divides by it: tempo 120 gives 0.500.
  const int32_t tempo = std::max(edit->TempoAt(0), 1);
  PrintShadowed(350, 180, "%s %3d", Text(edit::kEditTextMp3Bpm), tempo);
  PrintShadowed(350, 200, "%1.3f%s", 60.0 / tempo, Text(edit::kEditTextMp3BeatUnit));
  return 0;
}
