// The wizard's page table: a page gets its row when it is built, e.g.
//   [](CKruEditSession& s) { return s.UpdateSingerPage(0); },
// and until then the wizard steps over it.
#include <iterator>

#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"

namespace {

constexpr edit::WizardPageRun kWizardPages[] = {
    nullptr,  // 0 song: the wizard runs it
    [](CKruEditSession& s) { return s.UpdateTempoPage(); },
    [](CKruEditSession& s) { return s.UpdateSingerPage(0); },
    [](CKruEditSession& s) { return s.UpdateSingerPage(1); },
    [](CKruEditSession& s) { return s.UpdateMotionPage(); },
    [](CKruEditSession& s) { return s.UpdateHandItemPage(); },
    [](CKruEditSession& s) { return s.UpdateStagePage(); },
    [](CKruEditSession& s) { return s.UpdateEffectPage(); },
    [](CKruEditSession& s) { return s.UpdateHitSoundPage(); },
};
static_assert(std::size(kWizardPages) == edit::kWizardFinish, "pages 0 to 8");

}  // namespace

edit::WizardPageRun edit::GetWizardPage(int32_t page) {
  return page > kWizardSong && page < kWizardFinish ? kWizardPages[page] : nullptr;
}
