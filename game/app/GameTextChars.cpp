#include "game/app/GameTextChars.h"

namespace ui {

namespace {

constexpr uint16_t kPlaneBit = 0x8000;

// The row a lead byte gives before its trail byte adds one; 0 for a byte
// that leads nothing. `plane` is set for the user rows F0-FC.
int32_t LeadRow(uint8_t lead, bool& plane) {
  plane = lead >= 0xF0 && lead <= 0xFC;
  if (lead >= 0x81 && lead <= 0x9F) return 2 * lead - 0x101;
  if (lead >= 0xE0 && lead <= 0xEF) return 2 * lead - 0x181;
  if (lead >= 0xF0 && lead <= 0xF3) return 2 * lead - 0x1D9;
  if (lead >= 0xF4 && lead <= 0xFC) return 2 * lead - 0x19B;
  return 0;
}

// Plane rows the framing moves: row 7 is 1, 11 is 5, 77 is 15.
struct PlaneRowMove {
  int32_t framed, row;
};
constexpr PlaneRowMove kPlaneRowMoves[] = {{7, 1}, {11, 5}, {77, 15}};

}  // namespace

GameTextChar DecodeGameTextChar(const char* text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead == 0 || lead == 0x80) return {0, 0};
  if (lead < 0x80 || (lead >= 0xA0 && lead <= 0xDF) || lead > 0xFC) return {lead, 1};
  bool plane = false;
  int32_t row = LeadRow(lead, plane);
  const auto trail = static_cast<uint8_t>(text[1]);
  int32_t cell = 0;
  if (trail >= 0x40 && trail <= 0x7E) {
    cell = trail - 0x3F;
  } else if (trail >= 0x80 && trail <= 0x9E) {
    cell = trail - 0x40;
  } else if (trail >= 0x9F && trail <= 0xFC) {
    cell = trail - 0x9E;
    ++row;
  } else {
    return {0, 0};
  }
  if (plane) {
    for (const PlaneRowMove& move : kPlaneRowMoves)
      if (row == move.framed) {
        row = move.row;
        break;
      }
  }
  const int32_t number = (plane ? kPlaneBit : 0) + (row + 0x20) * 0x100 + (cell + 0x20);
  return {static_cast<uint16_t>(number), 2};
}

int32_t EncodeGameTextChar(uint16_t number, char out[2]) {
  char bytes[3] = {};
  if (number < 0x100) {
    bytes[0] = static_cast<char>(number);
  } else {
    const bool plane = (number & kPlaneBit) != 0;
    int32_t row = ((number >> 8) & 0x7F) - 0x20;
    const int32_t cell = (number & 0xFF) - 0x20;
    if (row < 1 || row > 94 || cell < 1 || cell > 94) return 0;
    if (plane) {
      for (const PlaneRowMove& move : kPlaneRowMoves)
        if (row == move.row) {
          row = move.framed;
          break;
        }
    }
    // The odd row of the lead byte's pair; the even one takes the high trail bytes.
    const int32_t odd = (row & 1) ? row : row - 1;
    int32_t lead = 0;
    if (!plane) lead = odd <= 61 ? (odd + 0x101) / 2 : (odd + 0x181) / 2;
    if (plane) lead = odd <= 13 ? (odd + 0x1D9) / 2 : (odd + 0x19B) / 2;
    int32_t trail = cell + 0x9E;
    if (row & 1) trail = cell <= 63 ? cell + 0x3F : cell + 0x40;
    if (lead > 0xFF || trail > 0xFF) return 0;
    bytes[0] = static_cast<char>(lead);
    bytes[1] = static_cast<char>(trail);
  }
  // Only bytes that frame back to the same number are its encoding (a plane
  // row the framing cannot reach, a one-byte number that is a lead byte).
  const GameTextChar decoded = DecodeGameTextChar(bytes);
  if (decoded.number != number || decoded.length == 0) return 0;
  out[0] = bytes[0];
  if (decoded.length == 2) out[1] = bytes[1];
  return decoded.length;
}

}  // namespace ui
