#include "game/app/CDlcCatalogue.h"

CDlcCatalogue::CDlcCatalogue()
    : category(-1),
      number(0),
      scanNumber(0),
      foundCount(0),
      headerLoaded(0),
      headerStep(0),
      foundAny(0),
      scanStep(0),
      entryStep(0),
      entryCount(0),
      entryIndex(0),
      groupCount(0),
      fileCounts{},
      items{},
      foundList{},
      belongs(0),
      aborted(0) {}

CDlcCatalogue& GetDlcCatalogue() {
  static CDlcCatalogue catalogue;
  return catalogue;
}
