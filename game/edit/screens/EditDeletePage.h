// The event deletion page of the tool menu (CKruEditSession::
// RunEventDeletionPage): its steps on screenTarget and the first list's
// choices.
#pragma once

#include <cstdint>

namespace edit {

// The first list's choices (deleteChoice).
enum DeleteChoice : int32_t {
  kDeleteEverything = 0,
  kDeleteNotes = 1,
  kDeleteSingerEvents = 2,
  kDeleteStageEvents = 3,
  kDeleteColourMarks = 4,
  kDeleteChoices = 5,
};

// The page's steps (screenTarget; the tool menu starts it at -2). The
// confirmation of the first list's choices, the working and completion
// messages, the singer branch (choice, then kinds) and the stage branch
// meet at the final confirmation.
enum DeleteStep : int32_t {
  kDeleteOpen = -2,
  kDeleteOpening = -1,
  kDeleteFirstList = 0,
  kDeleteClosing = 1,
  kDeleteChosen = 2,
  kDeleteSecondOpening = 3,
  kDeleteConfirm = 4,
  kDeleteAccepted = 5,
  kDeleteBackToFirst = 6,
  kDeleteWorkOpening = 7,
  kDeleteWork = 8,
  kDeleteWorkDone = 10,
  kDeleteDoneOpening = 11,
  kDeleteDone = 12,
  kDeleteSingerChoice = 13,
  kDeleteKindListOpen = 14,
  kDeleteKindListOpening = 15,
  kDeleteKindList = 16,
  kDeleteStageList = 17,
  kDeleteFinalOpen = 18,
  kDeleteFinalOpening = 19,
  kDeleteFinal = 20,
};

// The singer-kind list's and the stage list's lengths.
inline constexpr int32_t kDeleteSingerKindItems = 11;
inline constexpr int32_t kDeleteStageItems = 5;

}  // namespace edit
