// The recovery started from outside a read: a save that asks for an
// installed copy which cannot be bound.
#include "game/app/MemoryStick.h"
#include "game/app/files/CKruFile.h"

namespace File {

void CKruFile::StartInstalledDataRecovery() {
  if (_recoveryMessage == kRecoveryNone)
    _recoveryMessage = IsMemoryStickReady() ? kRecoveryStickPresent : kRecoveryStickAbsent;
  StartRecovery();
}

}  // namespace File
