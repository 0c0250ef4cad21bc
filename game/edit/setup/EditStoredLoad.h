// Loading a stored edit over the working edit for the setup screen's load
// and check pages: the save utility's list load reads into the edit's chart
// area while a copy of the edit waits in the session's chart backup; the
// copy comes back unless the load succeeded, the stored chart passed its
// check and its second singer (if any) found room.
#pragma once

#include <cstdint>

class CKruEditSession;

enum StoredLoadResult : int32_t {
  kStoredLoadRunning = 0,
  kStoredLoaded = 1,
  kStoredLoadCancelled = 2,
  kStoredLoadFailed = 3,   // the utility failed (no stick, broken data, ...)
  kStoredLoadDamaged = 4,  // the stored chart failed its check
};

// Releases the edit's resources, keeps the edit in the backup and starts
// the list load with the dialog's backdrop. False, with nothing held and
// nothing changed, when the game pool has no room for the backup or the
// save object.
bool StartStoredLoad(CKruEditSession& session);
// Polls the load once a frame: kStoredLoadRunning while it runs, then its
// result, with the backdrop back, the backup freed and (but for
// kStoredLoaded) the edit as it was. The save object stays for the page.
int32_t PollStoredLoad(CKruEditSession& session);
// Destroys the page's save object.
void ReleaseStoredLoad(CKruEditSession& session);
