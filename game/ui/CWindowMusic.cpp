/*
 * Fills and drives the song selector's two columns, songs from the save record and files from a
 * memory stick folder. Update runs the base input and, in the file column, passes the result to
 * the current handler, a member function pointer that holds the column's state. Handlers and
 * messages switch that state, and RefreshLists rebuilds the rows through FillColumn. The file
 * labels live in one static buffer, so opening, closing or destroying any song window empties it.
 */
#include "game/ui/CWindowMusic.h"

#include <cstring>
#include <vector>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/app/MemoryStick.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/save/ContentTables.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/MusicBrowser.h"
#include "game/ui/CUiContext.h"
#include "game/ui/GameTextCut.h"
#include "game/ui/UiWindowListMenu.h"

namespace Window {
namespace {

const char kSongsTitle[] = "SONGS   ";
const char kMp3Title[] = "MP3   ";
const char kEmptyLine[] = "";
// The extra song slots 47 to 55.
const char* const kExtraSlotTitles[] = {"EXTRA SONG 1", "EXTRA SONG 2", "EXTRA SONG 3", "EXTRA SONG 4", "EXTRA SONG 5",
                                        "EXTRA SONG 6", "EXTRA SONG 7", "EXTRA SONG 8", "EXTRA SONG 9"};
constexpr int32_t kFirstExtraSlot = stage::kBuiltInSongCount;
// GetSongTitle indexes the extra titles by the song id minus the first extra slot. 47 built-in
// songs and 9 titles make 56; with fewer titles the last ids would read past the table.
static_assert(kFirstExtraSlot + static_cast<int32_t>(std::size(kExtraSlotTitles)) == CWindowMusic::kSongCount,
              "nine extra song slots");
constexpr int32_t kOpenX = -1;
constexpr int32_t kOpenY = 86;
constexpr float kOpenColumns = 33.5f;
constexpr float kOpenRows = 6.0f;
constexpr uint8_t kStreamKind = 1;
constexpr uint8_t kMp3Kind = 2;
constexpr int32_t kErrorBadLength = 3;

// By kind 0 to 3 (14, 12, 18 and 30 bytes).
const char* const kColumnMessages[] = {
    "No MemoryStick",
    "Empty folder",
    "Cannot play a file",
    "The file is empty or too long.",
};

// The labels of the MP3 column, shared by every song window.
std::vector<char> gMp3Names;

bool SongAvailable(const CKruSaveData& save, int32_t song) { return save.IsSongOwned(song); }
bool SongHighlighted(const CKruSaveData& save, int32_t song) { return save.IsSongNew(song); }

}  // namespace

const char* GetSongTitle(int32_t song) {
  if (song >= 0 && song < kFirstExtraSlot) {
    const char* title = stage::kBuiltInSongRows[song].title;
    return title != nullptr ? title : kEmptyLine;
  }
  if (song >= kFirstExtraSlot && song < CWindowMusic::kSongCount) return kExtraSlotTitles[song - kFirstExtraSlot];
  return kEmptyLine;
}

const char* CWindowMusic::GetMp3Name(int32_t n) {
  // Line n needs (n + 1) * 51 bytes. With 3 files the buffer has 153: n = 2 just fits, n = 3 would
  // need 204 and gives the empty line.
  if (n < 0 || static_cast<size_t>(n + 1) * kMp3LineBytes > gMp3Names.size()) return kEmptyLine;
  return gMp3Names.data() + static_cast<size_t>(n) * kMp3LineBytes;
}

CWindowMusic::CWindowMusic() : CWindowBase(kWindowId, 2) {}

CWindowMusic::~CWindowMusic() {
  gMp3Names.clear();
  gMp3Names.shrink_to_fit();
}

void CWindowMusic::ResetState() {
  handler_ = &CWindowMusic::HandleListing;
  height_ = 0.0f;
  cancelAllowed_ = 1;
  browser_.reset();
  mp3Count_ = 0;
  suspended_ = 0;
}

uint8_t CWindowMusic::Open(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) {
  gMp3Names.clear();
  // Browser and height must be set before the base Open, which fills the columns: FillColumn
  // counts the entries through the browser, and a message is centred by the height.
  browser_ = std::make_unique<MusicBrowser>();
  browser_->Init();
  height_ = height;
  return CWindowBase::Open(x, y, markEnabled, style, width, height);
}

uint8_t CWindowMusic::OpenDefault(uint8_t markEnabled, uint8_t cancelAllowed) {
  cancelAllowed_ = cancelAllowed;
  return Open(kOpenX, kOpenY, markEnabled, kStyleSized, kOpenColumns, kOpenRows);
}

int32_t CWindowMusic::Close() {
  gMp3Names.clear();
  ResetState();
  return CWindowBase::Close();
}

const char* CWindowMusic::GetColumnTitle(int32_t column) { return column == kSongColumn ? kSongsTitle : kMp3Title; }

void CWindowMusic::GetColumnInfo(int32_t column, tagColumnInfo& info) {
  info = tagColumnInfo{};
  // Song ids end at 55, so this value marks no song during a fill.
  info.current = kNoCurrent;
  info.squarePerItem = 1;
  if (column == kSongColumn) {
    info.text = &GetSongTitle;
    info.available = &SongAvailable;
    info.highlighted = &SongHighlighted;
    info.itemCount = kSongCount;
    info.countsTowardCompletion = 1;
  } else {
    info.text = &CWindowMusic::GetMp3Name;
  }
}

float CWindowMusic::GetColumnExtra(int32_t /*column*/) { return GetGameData().GetSaveData().SongPercent(); }

int32_t CWindowMusic::GetItemSource(int32_t column, int32_t row) {
  return column == kSongColumn && row >= 0 ? ExtendedSongList(row) : row;
}

uint8_t CWindowMusic::GetSquareReact(int32_t, int32_t, uint8_t) { return 1; }
uint8_t CWindowMusic::LimitsTrackLength() { return 1; }
uint8_t CWindowMp3Theater::GetSquareReact(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowMp3Theater::LimitsTrackLength() { return 0; }

int32_t CWindowMusic::FillColumn(ui::CUiListMenu* list, int32_t column, const tagColumnInfo& info) {
  if (column != kMp3Column) return CWindowBase::FillColumn(list, column, info);
  mp3Count_ = 0;
  const int32_t n = browser_ != nullptr ? browser_->GetCount() : -1;
  // A missing stick also shows the empty message at first. HandleEmptyFolder tests the stick
  // before anything else and puts up the right message on the column's next update.
  if (list == nullptr || !IsMemoryStickReady() || n <= 0) {
    ShowColumnMessage(list, kMessageEmpty);
    return 0;
  }
  mp3Count_ = n;
  tagColumnInfo files = info;
  files.itemCount = n;
  // Sized before the base asks GetMp3Name for the row texts; the names are written into the same
  // bytes afterwards. The vector must not be resized in between, as rows may still point into it.
  gMp3Names.assign(static_cast<size_t>(n) * kMp3LineBytes, '\0');
  const int32_t available = CWindowBase::FillColumn(list, column, files);
  std::vector<char> name(MusicBrowser::kPathSize);
  for (int32_t i = 0; i < n; ++i) {
    const bool folder = browser_->IsFolder(i) == 1;
    list->SetItemFlag(i, folder ? kIconFolder : kIconFile, 1);
    if (folder) list->SetButton5Allowed(i, 0);
    // An entry without a name keeps its row with an empty label, so that row numbers still equal
    // browser indices.
    if (browser_->GetEntryName(i, name.data(), MusicBrowser::kPathSize, MusicBrowser::kPathSize) <= 0) continue;
    if (!folder) {
      if (char* dot = std::strrchr(name.data(), '.')) *dot = '\0';
    }
    // At most 50 of a line's 51 bytes are used. The copy leaves out the terminator, which the
    // buffer's zero fill supplies.
    ui::CutGameText(name.data(), kMp3LineBytes - 1);
    std::memcpy(gMp3Names.data() + static_cast<size_t>(i) * kMp3LineBytes, name.data(), std::strlen(name.data()));
  }
  return available;
}

void CWindowMusic::SetupList(ui::CUiListMenu* list, int32_t column) {
  if (list == nullptr) return;
  list->SetCancelEnabled(CancelEnabled());
  if (column != kSongColumn) return;
  if (IsMarkEnabled() != 0 && GetSoundManager().IsBgmKindPlaying(kStreamKind) == 0) list->ClearFlagAll(kIconMark);
  // L in the songs column switches to the extra songs.
  list->SetLeftArrow(1);
}

// Each known message also installs the handler that can leave it again, so text and state change
// together. An unknown kind shows an empty line and keeps the handler.
void CWindowMusic::ShowColumnMessage(ui::CUiListMenu* list, int32_t kind) {
  if (list == nullptr) return;
  list->Reset();
  list->SetTitle(GetColumnTitle(kMp3Column));
  const bool known = kind >= 0 && kind < static_cast<int32_t>(std::size(kColumnMessages));
  const char* text = known ? kColumnMessages[kind] : kEmptyLine;
  switch (kind) {
    case kMessageNoStick:
      list->SetCancelEnabled(cancelAllowed_);
      handler_ = &CWindowMusic::HandleNoMemoryStick;
      break;
    case kMessageEmpty:
      list->SetCancelEnabled(CancelEnabled());
      handler_ = &CWindowMusic::HandleEmptyFolder;
      break;
    case kMessageCannotPlay:
    case kMessageRefused:
      // Cancel is the only result that HandlePlayError reacts to, so it is enabled even when the
      // owner forbids cancelling.
      list->SetCancelEnabled(1);
      list->SetColumnSwitchEnabled(0);
      handler_ = &CWindowMusic::HandlePlayError;
      break;
    default:
      list->SetCancelEnabled(1);
      break;
  }
  list->SetDecideEnabled(0);
  list->SetStyleFlag(1);
  list->SetCursorVisible(0);
  // A height of 6 gives (6 - 1) / 2 = 2 blank rows, which puts the text on the third row.
  const int32_t middle = (static_cast<int32_t>(height_) - 1) / 2;
  for (int32_t row = 0; row < middle; ++row) list->AddItem(kEmptyLine, 0);
  list->AddItem(text, 0);
}

uint8_t CWindowMusic::CancelEnabled() const {
  const bool belowTop = browser_ != nullptr && browser_->GetDepth() > 0;
  return cancelAllowed_ != 0 || belowTop ? 1 : 0;
}

uint8_t CWindowMusic::HandleListing(ui::CUiListMenu* list, int32_t /*result*/) {
  if (IsMemoryStickReady()) return 0;
  ShowColumnMessage(list, kMessageNoStick);
  return 1;
}

uint8_t CWindowMusic::HandleNoMemoryStick(ui::CUiListMenu* /*list*/, int32_t /*result*/) {
  if (!IsMemoryStickReady()) return 0;
  if (browser_ != nullptr) browser_->Reset();
  // Set before the refill, here and in the other places that return to listing: an empty folder
  // makes RefreshLists install HandleEmptyFolder, which a later assignment would overwrite.
  handler_ = &CWindowMusic::HandleListing;
  RefreshLists();
  return 1;
}

uint8_t CWindowMusic::HandleEmptyFolder(ui::CUiListMenu* list, int32_t result) {
  if (HandleListing(list, result) != 0) return 1;
  if (result != ui::kWindowCancel) return 1;
  handler_ = &CWindowMusic::HandleListing;
  // At the top folder GoUp answers 0, so the cancel is not consumed and Update hands it to the
  // owner.
  return GoUp();
}

uint8_t CWindowMusic::HandlePlayError(ui::CUiListMenu* list, int32_t result) {
  if (HandleListing(list, result) != 0) return 1;
  if (result != ui::kWindowCancel) return 1;
  handler_ = &CWindowMusic::HandleListing;
  RefreshLists();
  // Consumed, so that the same cancel does not also leave the folder.
  return 1;
}

uint8_t CWindowMusic::GoUp() {
  if (browser_ == nullptr || browser_->GoUp() != 1) return 0;
  RefreshLists();
  return 1;
}

uint8_t CWindowMusic::SelectEntry(ui::CUiListMenu* list, int32_t row) {
  if (browser_ == nullptr) return 1;
  const int32_t type = browser_->IsFolder(row);
  if (type == 1) {
    browser_->EnterFolder(row);
    RefreshLists();
    return 1;
  }
  // An entry that is neither folder nor file is consumed too, so the owner gets a press only for a
  // file that passed TestFile.
  if (type != 0) return 1;
  GetSoundManager().StopBgmKinds(kMp3Kind);
  if (browser_->TestFile(row, LimitsTrackLength()) == 1) return 0;
  ShowColumnMessage(list, browser_->GetLastError() == kErrorBadLength ? kMessageRefused : kMessageCannotPlay);
  return 1;
}

int32_t CWindowMusic::Update() {
  const bool suspending = IsSuspending();
  const bool discReady = IsUmdReady();
  // The flag stays set until the suspension is over and the disc is ready. That frame only
  // restarts the browser and refills the lists; input resumes on the next one.
  if (suspended_ != 0) {
    if (suspending || !discReady) return ui::kWindowNoResult;
    suspended_ = 0;
    if (browser_ != nullptr) browser_->Init();
    handler_ = &CWindowMusic::HandleListing;
    RefreshLists();
    return ui::kWindowNoResult;
  }
  // A disc that is merely not ready leaves the flag at 0: input pauses, but the current folder is
  // kept.
  suspended_ = suspending ? 1 : 0;
  if (suspending || !discReady) return ui::kWindowNoResult;

  const int32_t result = CWindowBase::Update();
  const int32_t column = ui::CUiContext::GetFocusedWindowColumn();
  ui::CUiListMenu* list = ui::CUiContext::GetFocusedWindowList(column);
  const int32_t row = list != nullptr ? list->GetSelected() : -1;
  if (column == kSongColumn) {
    const ui::UiListItem* item = list != nullptr ? list->GetItem(row) : nullptr;
    // The item's value is the song id, as rows follow the song order. Only ids 0 to 46 lose their
    // mark here, not the extra slots.
    if (result == ui::kWindowDecide && item != nullptr && item->value >= 0 && item->value < kFirstExtraSlot) {
      GetGameData().GetSaveData().SetSongNewMark(item->value, 0);
    }
    return result;
  }
  // The column was read after the base update, so this is a switch that left the file column
  // focused; browsing starts over at the top folder.
  if (result == ui::kWindowPreviousColumn || result == ui::kWindowNextColumn) {
    if (browser_ != nullptr) browser_->Init();
    handler_ = &CWindowMusic::HandleListing;
    RefreshLists();
  }
  if (handler_ != nullptr && (this->*handler_)(list, result) != 0) return ui::kWindowNoResult;
  if (result == ui::kWindowCancel) return GoUp() != 0 ? ui::kWindowNoResult : result;
  if (result == ui::kWindowDecide || result == ui::kWindowButton5) {
    if (SelectEntry(list, row) != 0) return ui::kWindowNoResult;
  }
  return result;
}

}  // namespace Window
