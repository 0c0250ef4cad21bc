/*
 * Empties a record so that its prop list ends at the first row.
 */
#include "game/stage/ExtraSongRecord.h"

namespace stage {

void ResetExtraSongRecord(ExtraSongRecord& record) {
  record = ExtraSongRecord{};
  for (PumpSelection& pumps : record.stagePumps) pumps = {0, 0, 0};
  for (ExtraPropRow& row : record.props) row.stageSlot = -1;
}

}  // namespace stage
