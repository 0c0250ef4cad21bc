// The worn modules in a module window: which rows carry the tick mark of
// the modules the singers wear, and the row the window opens on. The window
// hands over its rows' module ids (an extra-content row: its catalogue
// item number + 106, -1 when it has none) and applies the marks; wearing a
// built-in module clears its module-new bit here.
#pragma once

#include <cstdint>
#include <span>

class CKruSaveData;

namespace MyRoom {

// The modules the tick marks stand for; -1: none (the second with one
// singer).
struct WornModules {
  int32_t first;
  int32_t second;
};
// -1 asks for the saved module of that singer; the second counts only with
// two singers.
WornModules ResolveWornModules(const CKruSaveData& save, int32_t first, int32_t second, int32_t singerCount);

// Sets `ticked[row]` to 1 for the first row holding `worn.first` and the
// first holding `worn.second`, 0 for every other row (rows past either span
// are left out), and clears the module-new bit of each built-in module that
// found its row. Those rows also lose their new mark in the window.
void MarkWornModules(CKruSaveData& save, std::span<const int32_t> rowModules, WornModules worn,
                     std::span<uint8_t> ticked);

// The row whose value (as the window stores it: 106 for every extra-content
// row) is `firstModule`, the first singer's saved module; 0 when none does.
int32_t FindWornRow(std::span<const int32_t> rowValues, int32_t firstModule);

}  // namespace MyRoom
