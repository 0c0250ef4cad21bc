// The setup screen's import page (step 5): an edit the player saved with the
// predecessor title, chosen in the save utility's list, is converted into
// the working edit (CKruEditData::ImportKr1Edit), and the player may save
// the result at once; the song page (step 7) follows either way, as after a
// load. Declining or a load that fails or is cancelled returns to the top
// menu with the working edit unchanged; a save that fails (not a cancel) is
// told before the song page; without room for the save objects or the
// record the top menu comes back after a message.
#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/Kr1EditRecord.h"
#include "game/app/save/CKr1EditSave.h"
#include "game/app/save/CKruEditSave.h"
#include "game/edit/EditTexts.h"
#include "game/edit/screens/EditDialogBackdrop.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditSetupSteps.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

enum ImportStep : int32_t {
  kImportAsk = 0,  // sub-steps 1, 2 and 4: the question's window
  kImportStart = 3,
  kImportNotLoaded = 5,
  kImportLoading = 6,
  kImportShowNotice = 7,
  kImportNoticeOpening = 8,
  kImportConvert = 9,
  kImportNoticeClosing = 10,
  kImportDropRecord = 11,
  kImportAskSave = 13,  // and 14
  kImportSave = 15,
  kImportSaving = 16,
  kImportSaved = 17,
  kImportNotSaved = 18,
  kImportNoRoom = 19,
};

constexpr int32_t kWindow = 0;
constexpr int32_t kQuestionType = 4;
constexpr int32_t kNoticeType = 3;
constexpr float kNoticeColumns = 26.0f;
// Banner messages: 3 "CIRCLE: on", 11 "CROSS: back", 13 the save's "CROSS: no".
constexpr int32_t kBannerDecide = 3;
constexpr int32_t kBannerBack = 11;
constexpr int32_t kBannerNo = 13;

const char* Text(int32_t id) { return edit::GetEditText(id); }

void DropPredecessorObjects(CKruEditSession& session) {
  delete session.kr1Save;
  session.kr1Save = nullptr;
  FreeToGamePool(session.kr1Record);
  session.kr1Record = nullptr;
}

void SetImportPath(CKruEditSession& session) {
  session.SetHelpText(Text(edit::kEditTextSetupModeLabel), Text(edit::kEditTextImportLabel), nullptr);
}

}  // namespace

void CKruEditSession::EditImportPage() {
  switch (screenTarget) {
    case kImportAsk:
    case 1:
    case 2:
    case 4: {
      SetImportPath(*this);
      ShowHelpPanel(Text(edit::kEditTextImportHelp));
      ui::CUiContext::SetDimmed(1);
      const int32_t answer = AskYesNoWith(kQuestionType, kBannerDecide, kBannerBack,
                                          {Text(edit::kEditTextImportQuestion0), Text(edit::kEditTextImportQuestion1),
                                           Text(edit::kEditTextImportQuestion2), Text(edit::kEditTextImportQuestion3),
                                           Text(edit::kEditTextImportQuestion4)});
      if (answer == 0) return;
      ui::CUiContext::SetDimmed(0);
      if (answer < 0) {
        screenTarget = 0;
        screenStep = edit::kSetupTopMenu;
        return;
      }
      screenTarget = kImportStart;
      return;
    }
    case kImportStart:
      SetHelpText(nullptr, nullptr, nullptr);
      HideNoticeBanner();
      HideHelpPanel();
      if (edit != nullptr) edit->UnloadResources();
      kr1Save = new CKr1EditSave();
      if (kr1Save != nullptr) kr1Record = static_cast<Kr1EditRecord*>(AllocateFromGamePool(sizeof(Kr1EditRecord)));
      if (kr1Record == nullptr || edit == nullptr) {
        DropPredecessorObjects(*this);
        screenTarget = kImportNoRoom;
        return;
      }
      kr1Record->Reset();
      kr1Save->SetData(kr1Record, Kr1EditRecord::kBytes);
      kr1Save->Start(CTovPspSave::kListLoad);
      SetDialogBackdrop(true);
      screenTarget = kImportLoading;
      return;
    case kImportLoading:
      if (kr1Save->Update() == 0) return;
      SetDialogBackdrop(false);
      screenTarget = kr1Save->IsSucceeded() ? kImportShowNotice : kImportNotLoaded;
      return;
    case kImportNotLoaded:
      DropPredecessorObjects(*this);
      ui::CUiContext::DeleteWindow(kWindow);
      screenTarget = 0;
      screenStep = edit::kSetupTopMenu;
      return;
    case kImportShowNotice:
      ShowHelpPanel(Text(edit::kEditTextImportHelp));
      SetImportPath(*this);
      HideNoticeBanner();
      ui::CUiContext::CreateSizedWindow(kWindow, 1, kNoticeType, 0, -1.0f, -1.0f, kNoticeColumns, 1.0f);
      if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindow, 0)) {
        list->SetStyleFlag(1);
        list->AddItem(Text(edit::kEditTextImportConverting), 0);
      }
      ui::CUiContext::ShowWindow(kWindow);
      ui::CUiContext::SetDimmed(1);
      screenTarget = kImportNoticeOpening;
      return;
    case kImportNoticeOpening:
      if (!ui::CUiContext::IsWindowAnimating(kWindow)) screenTarget = kImportConvert;
      return;
    case kImportConvert:
      edit->ImportKr1Edit(*kr1Record);
      // The imported singers keep their default proportions.
      edit->SetModuleProportions(0);
      // A predecessor edit has one singer.
      edit->ReleaseSecondSinger();
      edit->SetCursorMeasure(0);
      edit->SetRefresh();
      songSource = edit->GetSong() == CKruEditData::kUserSong ? kSongUserMp3 : kSongGame;
      screenTarget = kImportNoticeClosing;
      return;
    case kImportNoticeClosing:
      if (ui::CUiContext::IsWindowAnimating(kWindow)) return;
      ui::CUiContext::DeleteWindow(kWindow);
      screenTarget = kImportDropRecord;
      return;
    case kImportDropRecord:
      DropPredecessorObjects(*this);
      screenTarget = kImportAskSave;
      return;
    case kImportAskSave:
    case 14: {
      const int32_t answer =
          AskYesNoWith(kQuestionType, kBannerDecide, kBannerNo,
                       {Text(edit::kEditTextImportSaveQuestion0), Text(edit::kEditTextImportSaveQuestion1)});
      if (answer == 0) return;
      screenTarget = answer > 0 ? kImportSave : kImportNotSaved;
      if (answer > 0) SetHelpText(nullptr, nullptr, nullptr);
      return;
    }
    case kImportSave:
      ui::CUiContext::SetDimmed(0);
      HideNoticeBanner();
      HideHelpPanel();
      edit->UnloadResources();
      setupSave = new CKruEditSave();
      if (setupSave == nullptr) {
        pageNotice = edit::kEditTextImportNotSaved;
        screenTarget = kImportSaved;
        return;
      }
      setupSave->SetData(&edit->GetChart(), kEditChartBytes);
      setupSave->Start(CTovPspSave::kListSave);
      SetDialogBackdrop(true);
      screenTarget = kImportSaving;
      return;
    case kImportSaving:
      if (setupSave->Update() == 0) return;
      SetDialogBackdrop(false);
      if (!setupSave->IsSucceeded() && setupSave->GetResultClass() != CTovPspSave::kClassCancelled)
        pageNotice = edit::kEditTextImportNotSaved;
      screenTarget = kImportSaved;
      return;
    case kImportSaved:
      delete setupSave;
      setupSave = nullptr;
      // The edit stays in memory and can be saved later from the edit screen.
      if (pageNotice >= 0 && ShowMessage({Text(pageNotice)}) == 0) return;
      pageNotice = -1;
      [[fallthrough]];
    case kImportNotSaved:
      ui::CUiContext::SetDimmed(0);
      pageResult = 0;
      pageStep = 0;
      screenTarget = 0;
      screenStep = edit::kSetupSongAfterLoad;
      SetDialogBackdrop(false);
      return;
    case kImportNoRoom:
      if (ShowMessage({Text(edit::kEditTextImportNoRoom)}) == 0) return;
      screenTarget = 0;
      screenStep = edit::kSetupTopMenu;
      return;
    default:
      return;
  }
}
