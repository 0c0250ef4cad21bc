/*
 * Runs the platform's game data install utility as a three-step machine, advanced by one Run call
 * at a time. The record is filled from virtual operations, so a derived class can supply its own
 * names and texts without touching the sequence. Poll requests the shutdown when the utility quits
 * and takes the result only once the status is none. A retry result with its retry word set leads
 * to Confirm and then to another start; other results end the sequence.
 */
#include "game/app/system/CTovPspInstall.h"

#include <cstring>

#include "game/app/GamePool.h"
#include "game/app/system/CopyField.h"

namespace {

// Utility thread priorities of the common header.
constexpr int kGraphicsPriority = 17;
constexpr int kAccessPriority = 19;
constexpr int kFontPriority = 18;
constexpr int kSoundPriority = 16;

}  // namespace

bool CTovPspInstall::_running = false;

// Being noexcept, a null from the pool makes the new expression yield null without running the
// constructor, so callers must test the pointer.
void* CTovPspInstall::operator new(size_t size) noexcept { return AllocateFromGamePool(static_cast<uint32_t>(size)); }

void CTovPspInstall::operator delete(void* block) noexcept { FreeToGamePool(block); }

CTovPspInstall::CTovPspInstall() = default;

CTovPspInstall::~CTovPspInstall() = default;

void CTovPspInstall::GetTexts(char* title, char* subtitle, char* description) {
  CopyField(title, kTitleBytes, "ProjectTitle");
  CopyField(subtitle, kTitleBytes, "GamedataTitle");
  CopyField(description, kDescriptionBytes, "");
}

const char* CTovPspInstall::GetGameName() { return "KRUA00000"; }

const char* CTovPspInstall::GetDataName() { return "ID000"; }

int32_t CTovPspInstall::GetNumber() { return 1; }

int32_t CTovPspInstall::Confirm() { return 1; }

void CTovPspInstall::SetType(int32_t type) {
  _type = type;
  if (type == 2) _mode = 1;
  if (type == 1) _mode = 0;
}

int32_t CTovPspInstall::Start() {
  // The record is reused for every run; clearing it drops the previous result and retry word.
  std::memset(&_params, 0, sizeof _params);
  _params.base.size = sizeof _params;
  _params.base.graphicsThread = kGraphicsPriority;
  _params.base.accessThread = kAccessPriority;
  _params.base.fontThread = kFontPriority;
  _params.base.soundThread = kSoundPriority;
  _params.mode = _mode;
  CopyField(_params.gameName, sizeof _params.gameName, GetGameName());
  CopyField(_params.dataName, sizeof _params.dataName, GetDataName());
  GetTexts(_title, _subtitle, _description);
  // The texts come from the virtual operations: bounded by their fields here too.
  _title[kTitleBytes - 1] = _subtitle[kTitleBytes - 1] = _description[kDescriptionBytes - 1] = '\0';
  CopyField(_params.title, sizeof _params.title, _title);
  CopyField(_params.subtitle, sizeof _params.subtitle, _subtitle);
  CopyField(_params.description, sizeof _params.description, _description);
  _params.number = static_cast<uint8_t>(GetNumber());
  return sceUtilityGameDataInstallInitStart(&_params);
}

void CTovPspInstall::TakeResult() {
  // Cleared first because only the retry case sets it. Run reads 1 as a request to confirm and
  // start again, not as success.
  _okFlag = 0;
  switch (_params.base.result) {
    case PSP_UTILITY_INSTALL_RESULT_OK:
      _resultClass = 1;
      break;
    case PSP_UTILITY_INSTALL_RESULT_CANCEL:
      _resultClass = 2;
      break;
    case PSP_UTILITY_INSTALL_RESULT_RETRY:
      _resultClass = 3;
      _okFlag = _params.needsRetry != 0 ? 1 : 0;
      break;
    default:
      _resultClass = 3;
      break;
  }
  _running = false;
}

int32_t CTovPspInstall::Poll() {
  if (!_running) return 1;
  switch (sceUtilityGameDataInstallGetStatus()) {
    case PSP_UTILITY_DIALOG_NONE:
      TakeResult();
      return 1;
    case PSP_UTILITY_DIALOG_QUIT:
      // _running stays true here, since the result is still to be taken on a later call.
      sceUtilityGameDataInstallShutdownStart();
      return 0;
    default:
      return 0;
  }
}

int32_t CTovPspInstall::Run() {
  switch (_runStep) {
    case kRunStart:
      if (Start() != 0) {
        _runStep = kRunStart;
        return 1;
      }
      // Must precede the fall into Poll, which would otherwise answer 1 at once and let Run act on
      // an old _okFlag.
      _running = true;
      _runStep = kRunPoll;
      [[fallthrough]];
    case kRunPoll:
      if (!Poll()) return 0;
      if (_okFlag != 1) {
        _runStep = kRunStart;
        return 1;
      }
      _confirmStep = 0;
      _runStep = kRunConfirm;
      return 0;
    default:
      if (Confirm() == 1) {
        // Derives the mode from the type again before the next start, which happens on the
        // following call.
        SetType(_type);
        _runStep = kRunStart;
      }
      return 0;
  }
}

bool CTovPspInstall::IsSucceeded() const {
  // _resultClass survives from an earlier run, so the status test is what keeps the answer false
  // while a later run is active.
  if (_resultClass == 0 || sceUtilityGameDataInstallGetStatus() != PSP_UTILITY_DIALOG_NONE) return false;
  return _params.base.result == PSP_UTILITY_INSTALL_RESULT_OK ||
         (_params.base.result == PSP_UTILITY_INSTALL_RESULT_RETRY && _params.needsRetry == 0);
}

void InstallUtilityStep(int32_t count) {
  if (sceUtilityGameDataInstallGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) sceUtilityGameDataInstallUpdate(count);
}
