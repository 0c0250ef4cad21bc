// What the tempo, singer module, resource slot and hit-sound pages keep in
// the session while they run (CKruEditSession's setup page block). Only
// the page that runs touches its record.
#pragma once

#include <cstdint>

#include "game/edit/setup/EditTempoPageRules.h"

struct EditTempoPageState {
  int32_t tempo = kEditTempoStart;
  int32_t signature = kEditSignatureStart;
  char tempoLine[32] = {};
  char signatureLine[32] = {};
  uint8_t previewOn = 0;
  TapTempo tap;
  Metronome metronome;
  int32_t explanationStep = 0;
  int32_t lastRow = 0;
  int32_t banner = -1;  // the banner set shown last, -1 none
};

struct EditModulePageState {
  int32_t slot = 0;
  int32_t currentRow = 0;      // the module row pre-selected in the list
  int32_t chosenModule = -1;   // the module last set by the page
  int32_t loadReturnStep = 0;  // where a singer load goes back to
  int32_t previewedSinger = 0;
  int32_t lastChosenRow[2] = {-1, -1};
  int64_t secondCost = 0;  // C, the second singer's cost as the list opened
  int32_t refusal = 0;     // a second singer refused: the message runs
};

struct EditSlotPageState {
  int32_t firstFree = -1;
  int32_t filled = 0;
  int32_t editedSlot = 0;
  int32_t previousEntry = -1;
  uint8_t entryReplaced = 0;
  uint8_t noneRow = 0;
  int64_t currentCost = 0;
  int64_t capacitySnapshot = 0;
  int32_t previewStep[3] = {};  // slot list, catalogue, delete confirmation
  int32_t previewedSinger = 0;
  uint8_t extraList = 0;  // the catalogue shows extra-content entries
};

struct EditHitSoundPageState {
  int32_t currentSet = 0;
  int32_t previewBank = -1;  // sound id of the loaded preview bank, -1 none
  int32_t lastRow = 0;
};
