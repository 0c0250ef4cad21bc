// The new-edit wizard's pages and how it steps between them. The wizard
// (CKruEditSession::NewEditWizard) keeps its page number in screenTarget and
// runs that page once a frame; a page answers 1 to go forward, a negative
// count to go back, 0 to stay, and the wizard adds the answer to its page
// number. The song page sets the next page itself. A page that is not built
// yet has no row in the page table (EditWizardPageTable.cpp) and the wizard
// steps over it in the direction it was going.
#pragma once

#include <cstdint>

class CKruEditSession;

namespace edit {

enum WizardPage : int32_t {
  kWizardSong = 0,
  kWizardTempo = 1,  // only after an MP3 file: other songs bring their tempo map
  kWizardFirstSinger = 2,
  kWizardSecondSinger = 3,
  kWizardMotions = 4,
  kWizardHandItems = 5,
  kWizardStages = 6,
  kWizardEffects = 7,
  kWizardHitSounds = 8,
  kWizardFinish = 9,
};

// One frame of a page: 1 forward, a negative count back, 0 to stay.
using WizardPageRun = int32_t (*)(CKruEditSession& session);

// The page run of wizard page 1..8; null for a page not built yet and for
// the song page and the finish, which the wizard runs itself.
WizardPageRun GetWizardPage(int32_t page);

// The page after `page` answered `result` with the edit's song from
// `songSource` (CKruEditSession::SongSource): `page` + `result`, then on in
// the same direction over the tempo page (a song that is not an MP3 file)
// and over pages without a run (`hasRun`, GetWizardPage's answer by
// default); never below the song page nor past the finish.
int32_t StepWizard(int32_t page, int32_t result, int32_t songSource, bool (*hasRun)(int32_t page) = nullptr);

// What a singer page answers on its cancel: for a game or extra-content
// song slot - 2 (back to the song page from slot 0), for an MP3 file -1
// (slot 0 back to the tempo page).
int32_t SingerPageBackSteps(int32_t slot, int32_t songSource);

}  // namespace edit
