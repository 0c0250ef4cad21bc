// Selects an item in the program's extra-content catalogue for one test and
// gives the earlier selection back afterwards.
#pragma once

#include <cstdint>

#include "game/app/CDlcCatalogue.h"

class ScopedDlcSelection {
 public:
  ScopedDlcSelection(int32_t category, int32_t number)
      : _category(GetDlcCatalogue().category), _number(GetDlcCatalogue().number) {
    GetDlcCatalogue().category = category;
    GetDlcCatalogue().number = number;
  }
  ~ScopedDlcSelection() {
    GetDlcCatalogue().category = _category;
    GetDlcCatalogue().number = _number;
  }
  ScopedDlcSelection(const ScopedDlcSelection&) = delete;
  ScopedDlcSelection& operator=(const ScopedDlcSelection&) = delete;

 private:
  int32_t _category;
  int32_t _number;
};
