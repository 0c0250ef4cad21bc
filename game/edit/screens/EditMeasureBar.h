// The measure bar of the edit screens' submenus: the cursor measure's
// number on a plate coloured by its slot colour mark, between two arrows
// that grey out at the ends (sprites 16 to 18 of group 13).
#pragma once

#include <cstdint>

class CKruEditSession;

// Creates sprites 16 to 18; the floor (0 or 1, non-zero flag: 1) is the
// lowest measure L steps back to.
void DrawMeasureBar(CKruEditSession* session, int32_t floorFlag);
void FreeMeasureBar();
void ShowMeasureBar(int32_t visible);
// Prints the cursor measure and places the bar, in its normal or compact
// form; floor -1 takes the session's.
void DrawMeasureNumber(CKruEditSession* session, int32_t floor, int32_t compact);

// Where the bar puts things.
struct MeasureBarLayout {
  int32_t numberX, unitX, numberY;
  int32_t plateX, plateY;
  int32_t leftArrowX, rightArrowX;
  int32_t leftFrame, rightFrame;
};
MeasureBarLayout LayOutMeasureBar(int32_t cursorMeasure, int32_t floor, bool compact, bool leftHeld, bool rightHeld);
