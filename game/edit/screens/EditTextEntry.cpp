// The save page's naming actions: the title and the second text typed on
// the system keyboard, converted from and back to game text.
#include <cstring>
#include <new>

#include "game/app/CKruEditData.h"
#include "game/app/GamePool.h"
#include "game/app/GameTextConversion.h"
#include "game/app/system/CTovPspOsk.h"
#include "game/edit/screens/EditDialogBackdrop.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

enum EntryStep : int32_t { kEntryOpen = 0, kEntryRun = 1, kEntryClose = 2 };

// UTF-8 bytes the keyboard starts from.
constexpr int32_t kUtf8Bytes = 60;
// Game text bytes kept of the entry: the 40-byte field less its terminator.
constexpr int32_t kEnteredBytes = CKruEditData::kTextBytes - 1;

using Store = void (CKruEditData::*)(const char*);

int32_t EnterText(CKruEditSession& session, const char* current, Store store) {
  switch (session.pageStep) {
    case kEntryOpen: {
      void* block = AllocateFromGamePool(sizeof(CTovPspOsk));
      if (block == nullptr) return 1;
      session.keyboard = new (block) CTovPspOsk();
      // A full field holds no terminator: the text is read within it.
      char text[CKruEditData::kTextBytes + 1] = {};
      if (current != nullptr) std::memcpy(text, current, CKruEditData::kTextBytes);
      char utf8[kUtf8Bytes] = {};
      ui::GameTextToUtf8(utf8, sizeof utf8, text);
      session.keyboard->Open(utf8);
      SetDialogBackdrop(true);
      session.pageStep = kEntryRun;
      return 0;
    }
    case kEntryRun: {
      if (session.keyboard->Update() == 0) return 0;
      SetDialogBackdrop(false);
      const auto* entered = static_cast<const char*>(session.keyboard->GetText(1));
      if (session.keyboard->IsAccepted() && entered != nullptr && session.edit != nullptr) {
        char text[CKruEditData::kTextBytes + 1] = {};
        ui::Utf8ToGameText(text, kEnteredBytes, entered);
        (session.edit->*store)(text);
      }
      session.pageStep = kEntryClose;
      return 0;
    }
    default:
      session.keyboard->~CTovPspOsk();
      FreeToGamePool(session.keyboard);
      session.keyboard = nullptr;
      return 1;
  }
}

}  // namespace

int32_t CKruEditSession::EnterTitle() {
  return EnterText(*this, edit != nullptr ? edit->GetTitle() : nullptr, &CKruEditData::SetTitle);
}

int32_t CKruEditSession::EnterSecondText() {
  return EnterText(*this, edit != nullptr ? edit->GetSecondText() : nullptr, &CKruEditData::SetSecondText);
}
