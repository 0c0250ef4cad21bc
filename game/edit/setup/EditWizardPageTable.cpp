// The wizard's page table: a page gets its row when it is built, e.g.
//   [](CKruEditSession& s) { return s.UpdateSingerPage(0); },
// and until then the wizard steps over it.
#include <iterator>

#include "game/edit/session/CKruEditSession.h"
#include "game/edit/setup/EditWizardPages.h"

namespace {

constexpr edit::WizardPageRun kWizardPages[] = {
    nullptr,  // 0 song: the wizard runs it
    nullptr,  // 1 tempo
    nullptr,  // 2 first singer
    nullptr,  // 3 second singer
    nullptr,  // 4 motion slots
    nullptr,  // 5 hand-item slots
    nullptr,  // 6 stage slots
    nullptr,  // 7 effect slots
    nullptr,  // 8 hit sounds
};
static_assert(std::size(kWizardPages) == edit::kWizardFinish, "pages 0 to 8");

}  // namespace

edit::WizardPageRun edit::GetWizardPage(int32_t page) {
  return page > kWizardSong && page < kWizardFinish ? kWizardPages[page] : nullptr;
}
