/*
 * Runs the options as a chain of handlers: Enter starts Transition, Idle changes values and takes
 * the player's choice, and a closing transition leads on to AfterClose, after a confirmation where
 * one is asked for. Decide goes by way of the reaction and a fade to the system data. Cancel first
 * checks the auto save and installed data settings, and either shows a message and reopens the
 * options or saves and returns to the menu. choice and leaving carry the decision across these
 * frames. Changed values go straight into the save data, and the labels and marks are refreshed
 * from there.
 */
#include "game/hub/core/CMyRoomOption.h"

#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/AutoSave.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiCaption.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kOptionPanel = 4;
constexpr int32_t kConfirmWindowId = 1;
constexpr float kFadeSeconds = 0.5f;
constexpr float kDimmed = 0.3f;
constexpr int32_t kChangeSound = 2;
// Sound channels of the base volumes.
constexpr int32_t kMusicChannel = 0;
constexpr int32_t kEffectChannel = 1;

using namespace hub;

struct ItemText {
  int32_t lineCount;
  int16_t lines[kMenuLineCount];
};
// Indexed by item value. The blank second line counts in the layout, so a single sentence sits
// higher: with glyph height 16 it starts at 116 - 16 = 100, where a one-line block would start at
// 108.
constexpr ItemText kItemTexts[] = {
    {2, {kTextBgmLine, kHubBlankText, kHubNoText, kHubNoText}},
    {2, {kTextSeLine, kHubBlankText, kHubNoText, kHubNoText}},
    {2, {kTextAutoSaveLine, kHubBlankText, kHubNoText, kHubNoText}},
    {3, {kTextInstalledLine0, kTextInstalledLine1, kTextInstalledLine2, kHubNoText}},
    {2, {kTextSystemDataLine, kHubBlankText, kHubNoText, kHubNoText}},
};
static_assert(std::size(kItemTexts) == kOptionValueItems + 1, "one description per item");

constexpr int32_t kNoticeFirst = 51;
constexpr int32_t kNoticeSystemData = 2;
constexpr int32_t kNoticeSetting = 44;
constexpr int32_t kNoticeLast = 11;

constexpr int16_t kAutoSaveMessage[] = {kTextAutoSaveNeeds, kTextAutoSaveSystemSave, kTextAutoSaveSaveFirst,
                                        kTextAutoSaveFromMenu, kTextAutoSaveOff};
constexpr int16_t kInstalledStickMessage[] = {kTextInstalledUnreadable, kTextInstallAgain, kHubBlankText,
                                              kTextSwitchOff};
// Must hold kInstalledMessageLines ids like its neighbour, since the two are passed on as bare
// pointers with that count.
constexpr int16_t kInstalledNoStickMessage[] = {kTextNoStick, kTextInsertStick, kTextSwitchOnAgain, kTextSwitchOff};
constexpr int32_t kInstalledMessageLines = 4;
constexpr int32_t kAutoSaveMessageWidth = 19;
constexpr int32_t kSystemDataConfirmWidth = 15;

}  // namespace

CMyRoom::COption::COption(CMyRoom* room) : CHandlerState(room) { Reset(); }

CMyRoom::COption::~COption() {
  // The window's labels are these buffers.
  CWindowOption::PublishLabels(nullptr);
}

void CMyRoom::COption::Reset() {
  onUpdate = nullptr;
  onDraw = nullptr;
  item = 0;
  itemValue = 0;
  for (ThumbnailText& line : lines) line = ThumbnailText{};
  // A zero first byte makes each label an empty string until FormatLabel fills it.
  for (char(&label)[kOptionLabelBytes] : labels) label[0] = '\0';
  leaving = 0;
  choice = 0;
}

bool CMyRoom::COption::Hide() {
  thumbnail.HideAll();
  return true;
}

void CMyRoom::COption::Leave() {
  thumbnail.Unload();
  window.Close();
  ui::GetNoticeBanner().Reset();
  ui::GetHelpLine().Clear();
  ui::GetCaptionText().Clear();
}

bool CMyRoom::COption::Prepare(ModeRecord& /*record*/) { return true; }

void CMyRoom::COption::Enter(ModeRecord& record) {
  // The buffers are published and filled before the window opens, because its labels are read from
  // them.
  CWindowOption::PublishLabels(labels);
  for (int32_t n = 0; n < kOptionValueItems; ++n) FormatLabel(n);
  ui::GetWidgetPanels().Show(kOptionPanel);
  ui::GetCaptionText().Clear();
  ui::GetHelpLine().Clear();
  window.Open(0, 0, 0, Window::kStyleBar, 0.0f, 0.0f);
  FocusedRow focused;
  // item is cleared only by Reset, so without one in between the options reopen on the item last
  // selected.
  if (SelectFocusedRow(item, focused)) SelectItem(focused.row, focused.value);
  CGameData& game = GetGameData();
  // AfterClose sets this flag on the way to the system data. It is cleared here, so the fade-in
  // belongs to that return alone and not to an ordinary entry from the menu.
  if (game.IsReturnToOptions()) {
    game.SetReturnToOptions(false);
    owner->StartFadeIn(0, owner->fadeInTime);
  }
  transition.Start(true, &thumbnail, false);
  transition.Update(record);
  onUpdate = &COption::Transition;
  onDraw = &COption::DrawLines;
}

// Formats from the save data, so it must follow the write of a new value; before it, the old value
// would be shown.
void CMyRoom::COption::FormatLabel(int32_t n) {
  FormatOptionLabel(labels[n], n, GetOptionValue(GetGameData().GetSaveData(), n));
}

void CMyRoom::COption::RefreshMarks() {
  CWindowOption::RefreshMarks(ui::CUiContext::GetFocusedWindowList(0), GetGameData().GetSaveData());
}

// row is only the position in the list; the value picks the notices and the texts. System data
// shows notices 51, 2, 11 and the other items 51, 44, 11.
void CMyRoom::COption::SelectItem(int32_t row, int32_t value) {
  item = row;
  itemValue = value;
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Add(kNoticeFirst);
  banner.Add(value == kOptionSystemData ? kNoticeSystemData : kNoticeSetting);
  banner.Add(kNoticeLast);
  banner.SlideIn();
  // Guards the table index: a value outside it gets count 0 and so an empty description.
  const bool known = value >= 0 && value <= kOptionSystemData;
  const char* texts[kMenuLineCount] = {};
  if (known) GetHubTexts(kItemTexts[value].lines, kMenuLineCount, texts);
  SetDescriptionLines(lines, texts, known ? kItemTexts[value].lineCount : 0);
}

// Used for opening and closing alike; AfterClose is reached from here only on kWindowClosed, and
// Confirm replaces the handler itself.
bool CMyRoom::COption::Transition(ModeRecord& record) {
  const CHubTransition::Outcome outcome = transition.Finish(record, leaving);
  if (outcome == CHubTransition::kAsk) Confirm();
  if (outcome == CHubTransition::kIdle) onUpdate = &COption::Idle;
  return outcome == CHubTransition::kWindowClosed && AfterClose(record);
}

bool CMyRoom::COption::Idle(ModeRecord& record) {
  CMyRoom& room = *owner;
  room.ProcessCamera(record);
  const int32_t result = window.Update();
  FocusedRow focused;
  // Done before the pad is read, so left and right change the item now selected and not the one of
  // the frame before.
  if (GetFocusedRow(focused) && focused.row != item) SelectItem(focused.row, focused.value);
  const CPadState& pad = *GetPadState();
  // Left wins when both directions are reported in one frame. The change is made before a decide
  // or cancel of the same frame is handled, so it is not lost.
  if (pad.IsRepeated(kPadLeft)) {
    Adjust(-1);
  } else if (pad.IsRepeated(kPadRight)) {
    Adjust(1);
  }
  // Both branches write choice and leaving, so nothing of an earlier, abandoned choice is carried
  // over.
  if (result == ui::kWindowCancel) {
    choice = 0;
    leaving = 0;
  } else if (result == ui::kWindowDecide) {
    choice = 1;
    leaving = 1;
  } else {
    return false;
  }
  transition.Start(false, &thumbnail, false);
  onUpdate = &COption::Transition;
  return false;
}

// Steps the selected item's value and brings the save data, the sound manager and the display into
// line with it. The system data item lies past the value items and is turned away by the range
// test.
void CMyRoom::COption::Adjust(int32_t direction) {
  if (itemValue < 0 || itemValue >= kOptionValueItems) return;
  CKruSaveData& save = GetGameData().GetSaveData();
  const OptionStep step = StepOptionValue(itemValue, GetOptionValue(save, itemValue), direction);
  // The step itself says whether a sound is due; the value is written back either way.
  if (step.sound) GetSoundManager().PlaySe(kChangeSound, 0);
  SetOptionValue(save, itemValue, step.value);
  // The volume settings have a second holder in the sound manager, which must get the new value
  // too, or the change would reach the save data only.
  if (itemValue == kOptionBgm) GetSoundManager().SetVolumeSetting(kMusicChannel, step.value);
  if (itemValue == kOptionSe) GetSoundManager().SetVolumeSetting(kEffectChannel, step.value);
  FormatLabel(itemValue);
  RefreshMarks();
}

void CMyRoom::COption::Confirm() {
  if (ui::CUiListMenu* list = confirm.Open(kConfirmWindowId, Window::CWindowCheck::kQuestionWithHints,
                                           kSystemDataConfirmWidth, 1, -1.0f, -1.0f)) {
    list->AddItem(GetHubText(kTextSystemDataConfirm), 0);
  }
  ui::GetCaptionText().Clear();
  SetLineBrightness(kDimmed);
  onUpdate = &COption::ConfirmWait;
}

bool CMyRoom::COption::ConfirmWait(ModeRecord& record) {
  if (confirm.Run() == 0) return false;
  SetLineBrightness(1.0f);
  // Refusing reopens the options; choice and leaving keep their values until Idle writes them at
  // the next decide or cancel.
  if (confirm.GetResult() != Window::CWindowCheck::kResultDecide) {
    transition.Start(true, &thumbnail, false);
    onUpdate = &COption::Transition;
    return false;
  }
  return AfterClose(record);
}

// count is both the window's height and the number of ids read from texts, so the array must hold
// at least that many.
void CMyRoom::COption::OpenMessage(int32_t width, const int16_t* texts, int32_t count) {
  if (ui::CUiListMenu* list = confirm.Open(kConfirmWindowId, Window::CWindowCheck::kQuestion, static_cast<float>(width),
                                           static_cast<float>(count), -1.0f, -1.0f)) {
    for (int32_t i = 0; i < count; ++i) list->AddItem(GetHubText(texts[i]), i);
  }
  ui::GetCaptionText().Clear();
  SetLineBrightness(kDimmed);
  onUpdate = &COption::MessageWait;
}

// The result is not asked for: however the message is closed, the options open again.
bool CMyRoom::COption::MessageWait(ModeRecord& /*record*/) {
  if (confirm.Run() == 0) return false;
  SetLineBrightness(1.0f);
  ui::GetCaptionText().Clear();
  transition.Start(true, &thumbnail, false);
  onUpdate = &COption::Transition;
  return false;
}

// Ends the closing of the window; choice separates the way to the system data from the way back to
// the menu.
bool CMyRoom::COption::AfterClose(ModeRecord& /*record*/) {
  if (choice == 1) {
    owner->StartReaction(kReactionDecoration);
    // Set before the options are left, as the next Enter takes its fade-in from it.
    GetGameData().SetReturnToOptions(true);
    onUpdate = &COption::ReactionWait;
    return false;
  }
  // The second check runs only if the first passes. When auto save fails, its message has already
  // installed MessageWait, and the installed data is checked the next time the player cancels.
  if (CheckAutoSave() && CheckInstalledData()) onUpdate = &COption::SaveAndReturn;
  return false;
}

bool CMyRoom::COption::ReactionWait(ModeRecord& record) {
  CMyRoom& room = *owner;
  if (!room.UpdateReaction(record.frameTime)) return false;
  room.shiftTarget = kShiftSystemData;
  room.StartFadeOut(0, kFadeActionShift, false, kFadeSeconds, kFadeSeconds);
  // With no handler left, later frames cannot start the fade again; the shift is the fade's own
  // action.
  onUpdate = nullptr;
  return false;
}

// Auto save needs a current slot. With the option on and slot -1 it is switched off, shown as such
// and explained in a message; the next attempt then passes because the value is 0.
bool CMyRoom::COption::CheckAutoSave() {
  CKruSaveData& save = GetGameData().GetSaveData();
  if (GetOptionValue(save, kOptionAutoSave) == 0 || CKruSystemSave::GetCurrentSlot() >= 0) return true;
  SetOptionValue(save, kOptionAutoSave, 0);
  FormatLabel(kOptionAutoSave);
  RefreshMarks();
  OpenMessage(kAutoSaveMessageWidth, kAutoSaveMessage, static_cast<int32_t>(std::size(kAutoSaveMessage)));
  return false;
}

bool CMyRoom::COption::CheckInstalledData() {
  // 0 means there is nothing to report. Any other number both picks the text set and is passed to
  // OpenMessage as the window's width, so changing one of these constants also resizes its window.
  const int32_t message = SettleInstalledData(GetGameData().GetSaveData(), GetKruFile());
  if (message == 0) return true;
  // Settling may have changed the stored value, so the label and marks are redone before the
  // message opens.
  FormatLabel(kOptionInstalledData);
  RefreshMarks();
  const int16_t* texts = message == kInstalledMessageStick ? kInstalledStickMessage : kInstalledNoStickMessage;
  OpenMessage(message, texts, kInstalledMessageLines);
  return false;
}

bool CMyRoom::COption::SaveAndReturn(ModeRecord& /*record*/) {
  // Called again each frame while it returns 0, which holds the options open until the save has
  // ended.
  if (AutoSave() == 0) return false;
  GetAutoSaveResult();
  // The menu follows whatever the save's result was.
  owner->RequestShift(kShiftMenu);
  return true;
}

void CMyRoom::COption::SetLineBrightness(float brightness) {
  for (ThumbnailText& line : lines) line.brightness = brightness;
}

bool CMyRoom::COption::DrawLines(ModeRecord& /*record*/) {
  // The description fades with the thumbnail, as in the menu.
  const float alpha = thumbnail.fadeFraction;
  for (const ThumbnailText& line : lines) {
    if (line.text == nullptr) continue;
    ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
    ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // Puts the shared print colour back to opaque white after the faded lines.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

}  // namespace MyRoom

namespace MyRoom {

ITaskState* CreateOptionState(CMyRoom* owner) { return MakeHubState<CMyRoom::COption>(owner); }

}  // namespace MyRoom
