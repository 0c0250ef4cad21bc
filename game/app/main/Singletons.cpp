/*
 * Calling each getter builds its object, the file loader first.
 */
#include "game/app/main/Singletons.h"

#include "game/app/CDlcCatalogue.h"
#include "game/app/files/CKruFile.h"

void CreateSingletons() {
  GetKruFile();
  GetDlcCatalogue();
}
