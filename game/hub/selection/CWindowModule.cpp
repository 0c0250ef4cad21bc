/*
 * Lists a singer's modules or the extra-content ones and, once the list is filled, marks the worn
 * modules and blocks the other singer's. The rules themselves are functions of the namespace that
 * work on plain vectors; the methods here collect the row ids, call the rule and write the answer
 * back by row index. Vector index and list row must therefore stay the same. The category and
 * singerCount fields steer the results and have to be set before the window is filled or marked.
 */
#include "game/hub/selection/CWindowModule.h"

#include <cstdio>
#include <vector>

#include "game/app/CDlcCatalogue.h"
#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/core/HubSharedOps.h"
#include "game/hub/core/HubTexts.h"
#include "game/hub/selection/ModuleDecidable.h"
#include "game/hub/selection/ModulePercents.h"
#include "game/hub/selection/ModuleRows.h"
#include "game/hub/selection/ModuleWornRow.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

// The extra-content window marks no row.
constexpr int32_t kNoExtraMark = 65535;
// The size includes the terminator; snprintf cuts a longer name short.
constexpr int32_t kModuleNameBytes = 48;

bool ModuleAvailable(const CKruSaveData& save, int32_t module) { return save.IsModuleOwned(module); }
bool ModuleNew(const CKruSaveData& save, int32_t module) { return save.IsNewA(UnlockKind::kModules, module) != 0; }

const char* ExtraModuleName(int32_t position) {
  const char* name = GetDlcCatalogue().GetItemName(position);
  return name != nullptr ? name : "";
}

// The list is looked up anew on each call and can be null, so each user tests it before passing it
// on by reference.
ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(CWindowModule::kWindowId, 0); }

// The module ids of the list's rows, as the rules take them.
std::vector<int32_t> RowModules(const CWindowModule& window, const ui::CUiListMenu& list) {
  // GetRowModule is virtual, so the same loop yields catalogue-based ids for the extra-content
  // window.
  std::vector<int32_t> modules(static_cast<size_t>(list.GetCount()));
  for (int32_t row = 0; row < list.GetCount(); ++row) modules[static_cast<size_t>(row)] = window.GetRowModule(row);
  return modules;
}

}  // namespace

const char* GetModuleSingerName(int32_t singer) {
  return singer >= 0 && singer < kSingerCount ? hub::GetHubText(hub::kTextSingerName0 + singer) : "";
}

const char* GetExtraModulesLabel() { return hub::GetHubText(hub::kTextExtraModules); }

const char* GetModuleName(int32_t module) {
  // Each module has its own buffer, so names returned for different modules stay valid side by
  // side. A further call for the same module rewrites its buffer with the current texts.
  static char names[kBuiltInModules][kModuleNameBytes];
  if (module < 0 || module >= kBuiltInModules) return "";
  const int32_t singer = ModuleSinger(module);
  // Numbering starts at 1 within each singer: if a singer's first module is 10, module 12 is shown
  // as number 3.
  std::snprintf(names[module], kModuleNameBytes, "%s %s %d", GetModuleSingerName(singer),
                hub::GetHubText(hub::kTextModuleWord), static_cast<int>(module - FirstModuleOfSinger(singer) + 1));
  return names[module];
}

const char* CWindowModule::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowModule::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetModuleName;
  info.available = &ModuleAvailable;
  info.highlighted = &ModuleNew;
  // The second argument is the catalogue's count, which plays no part for a built-in category,
  // hence 0.
  info.itemCount = GetModuleRowCount(category, 0);
  info.current = GetGameData().GetSaveData().GetFirstSelectionId();
  info.squarePerItem = 1;
  info.trianglePerItem = 1;
  info.percentShown = 1;
}

float CWindowModule::GetColumnExtra(int32_t /*column*/) {
  return GetSingerModulePercent(GetGameData().GetSaveData(), category);
}

int32_t CWindowModule::GetItemSource(int32_t /*column*/, int32_t row) { return row == -1 ? -1 : GetModuleAt(row); }

uint8_t CWindowModule::GetSquareReact(int32_t, int32_t, uint8_t) { return 1; }
uint8_t CWindowModule::GetSquareAllowed(int32_t, int32_t, uint8_t) { return 1; }
// TRIANGLE reacts only when the window was entered from a song, which is when singerCount is not
// zero.
uint8_t CWindowModule::GetTriangleReact(int32_t, int32_t, uint8_t) { return singerCount != 0 ? 1 : 0; }
uint8_t CWindowModule::GetTriangleAllowed(int32_t, int32_t, uint8_t) { return 1; }

void CWindowModule::OnItemAvailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, GetRowIcon());
}

void CWindowModule::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kModuleUnavailableIcon);
}

int32_t CWindowModule::GetRowIcon() const { return GetModuleRowIcon(category); }

// The MyRoom:: prefix is needed: inside the class the plain name finds this one-parameter member
// and hides the namespace's function.
int32_t CWindowModule::GetModuleAt(int32_t row) const { return MyRoom::GetModuleAt(category, row); }

int32_t CWindowModule::GetRowModule(int32_t row) const { return MyRoom::GetModuleAt(category, row); }

void CWindowModule::MarkWornModules(int32_t first, int32_t second) {
  ui::CUiListMenu* list = List();
  // With marks disabled the list's existing flags are left as they are.
  if (list == nullptr || IsMarkEnabled() == 0) return;
  CKruSaveData& save = GetGameData().GetSaveData();
  const std::vector<int32_t> modules = RowModules(*this, *list);
  // One zeroed entry per row, which the rule fills in; it must have the same length as modules.
  std::vector<uint8_t> ticked(modules.size());
  MyRoom::MarkWornModules(save, modules, ResolveWornModules(save, first, second, singerCount), ticked);
  // Old marks go first, since a module taken off would otherwise keep its mark. Only the mark flag
  // is cleared for all rows.
  list->ClearFlagAll(Window::kIconMark);
  for (size_t row = 0; row < ticked.size(); ++row) {
    if (ticked[row] == 0) continue;
    // A worn row gives up its highlight in favour of the mark.
    list->SetItemFlag(static_cast<int32_t>(row), Window::kIconHighlight, 0);
    list->SetItemFlag(static_cast<int32_t>(row), Window::kIconMark, 1);
  }
}

void CWindowModule::BlockOtherSingersModule(bool dressFirst) {
  ui::CUiListMenu* list = List();
  if (list == nullptr) return;
  const std::vector<int32_t> modules = RowModules(*this, *list);
  std::vector<uint8_t> decidable(modules.size());
  // A false result means there is nothing to block, and the rows keep their decide state. On true
  // each row is written, the permitted ones included, so an earlier block is lifted as well.
  if (!MyRoom::BlockOtherSingersModule(GetGameData().GetSaveData(), category, singerCount, dressFirst, modules,
                                       decidable)) {
    return;
  }
  for (size_t row = 0; row < decidable.size(); ++row) list->SetDecideAllowed(static_cast<int32_t>(row), decidable[row]);
}

int32_t CWindowModule::FindWornRow() const {
  const ui::CUiListMenu* list = List();
  // Without a list the answer is row 0, so the caller still gets a usable start row.
  if (list == nullptr) return 0;
  std::vector<int32_t> values(static_cast<size_t>(list->GetCount()));
  // This compares the values stored in the list items, not the ids from GetRowModule that the two
  // methods above use.
  for (int32_t row = 0; row < list->GetCount(); ++row) values[static_cast<size_t>(row)] = list->GetItem(row)->value;
  return MyRoom::FindWornRow(values, GetGameData().GetSaveData().GetFirstSelectionId());
}

int32_t CWindowModuleDLC::FillColumn(ui::CUiListMenu* list, int32_t column, const Window::tagColumnInfo& info) {
  Window::tagColumnInfo counted = info;
  // The count set by GetColumnInfo is only the ceiling; the rows really filled depend on what the
  // catalogue holds at this moment.
  counted.itemCount = GetModuleRowCount(kExtraModuleCategory, GetDlcCatalogue().GetCount());
  return CWindowModule::FillColumn(list, column, counted);
}

void CWindowModuleDLC::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  // Built from scratch rather than from the base's version, so the availability and new tests stay
  // null and no percentage is shown.
  info = Window::tagColumnInfo{};
  info.text = &ExtraModuleName;
  info.itemCount = kMaxExtraModuleRows;
  info.current = kNoExtraMark;
  info.squarePerItem = 1;
  info.trianglePerItem = 1;
}

// Goes straight to CWindowBase, passing over the singer percentage of CWindowModule, which is
// worked out from a singer's category.
float CWindowModuleDLC::GetColumnExtra(int32_t column) { return CWindowBase::GetColumnExtra(column); }

// Rows share one value, so the value cannot tell which module a row holds; GetRowModule gives
// that.
int32_t CWindowModuleDLC::MapValue(int32_t /*valueBase*/, int32_t /*source*/) { return kExtraModuleRowValue; }

int32_t CWindowModuleDLC::GetRowIcon() const { return GetModuleRowIcon(kExtraModuleCategory); }

int32_t CWindowModuleDLC::GetModuleAt(int32_t row) const { return MyRoom::GetModuleAt(kExtraModuleCategory, row); }

// Differs from GetModuleAt: the row is taken as a catalogue position and its item number turned
// into a module id, which the worn and blocking rules need.
int32_t CWindowModuleDLC::GetRowModule(int32_t row) const {
  return ExtraModuleId(GetDlcCatalogue().GetItemNumber(row));
}

}  // namespace MyRoom
