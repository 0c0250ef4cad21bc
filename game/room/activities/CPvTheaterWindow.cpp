/*
 * Lets the theater answer for its list window: column titles, column contents and button reactions
 * are all passed to the owner. The window itself keeps only a reference, so the owner must outlive
 * it.
 */
#include "game/room/activities/CPvTheaterWindow.h"

#include "game/app/CPadState.h"
#include "game/room/activities/CKruVRPvTheater.h"

namespace LumisongRoom {

CPvTheaterWindow::CPvTheaterWindow(CKruVRPvTheater& owner, int32_t columns)
    : CWindowBase(CKruVRPvTheater::kWindowId, columns), owner_(owner) {}

const char* CPvTheaterWindow::GetColumnTitle(int32_t column) { return owner_.ColumnTitle(column); }

void CPvTheaterWindow::GetColumnInfo(int32_t column, Window::tagColumnInfo& info) { owner_.ColumnInfo(column, info); }

// The column, source and availability are dropped in all six answers, so the theater is told the
// button but not the row.
uint8_t CPvTheaterWindow::GetSquareReact(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadSquare); }
uint8_t CPvTheaterWindow::GetTriangleReact(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadTriangle); }
uint8_t CPvTheaterWindow::GetLReact(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadL); }
uint8_t CPvTheaterWindow::GetRReact(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadR); }
uint8_t CPvTheaterWindow::GetLAllowed(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadL); }
uint8_t CPvTheaterWindow::GetRAllowed(int32_t, int32_t, uint8_t) { return owner_.ItemReacts(kPadR); }

}  // namespace LumisongRoom
