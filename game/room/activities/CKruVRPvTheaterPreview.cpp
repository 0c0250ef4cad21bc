// The singer preview of the singer selection: the module's singer loaded
// onto the theater's stage, shown and turned with the stick.
#include <cmath>

#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/app/save/ContentTables.h"
#include "game/room/activities/CKruVRPvTheater.h"
#include "game/room/support/CKruVRLoader.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CharaTables.h"
#include "game/ui/CScreenPrint.h"

namespace LumisongRoom {
namespace {

enum PreviewState : int32_t { kPreviewNone = 0, kPreviewLoading = 1, kPreviewShown = 2 };
enum PreviewLoad : int32_t { kLoadBusy = 0, kLoadDone = 1, kLoadFailed = 2 };
enum LoadStep : int32_t { kLoadPrepare = 0, kLoadItem = 1, kLoadFiles = 2, kLoadWait = 3 };

constexpr int32_t kPreviewMotions = 1656;
constexpr int32_t kPreviewFaces = 1657;
// Variants 0 to 2 give the face files 1657 to 1659; this value gives -1, no face file.
constexpr int32_t kNoFace = 3;
constexpr int32_t kPreviewMotion = 7;
constexpr float kStickTurn = 0.8f;
// Degrees per call at full stick; within kStickTurn either way nothing turns.
constexpr float kTurnStep = 6.0f;

stage::CKruPvChara& Singer() { return stage::GetPvCharacter(); }

// The face file of motion variant v; none for variant 3.
int32_t FaceFile(int32_t variant) { return variant >= 0 && variant < kNoFace ? kPreviewFaces + variant : -1; }

// Takes back the two flags that kLoadFiles sets for an extra module, so that later loads do not
// inherit them.
void EndExtraLoad(stage::CKruPvChara& singer) {
  GetKruFile().SetLoaderExtraArchive(false);
  singer.SetActorFilesExtra(false);
}

}  // namespace

// Only notes the request; UpdatePreview does the loading. A request during a load is ignored, as
// it would change previewModule and loadStep under LoadPreview. kind is 1 from the module lists
// and 0 from the singer selection.
void CKruVRPvTheater::StartPreview(int32_t module, int32_t kind) {
  if (previewState == kPreviewLoading) return;
  previewModule = module;
  previewKind = kind;
  loadStep = kLoadPrepare;
  previewState = kPreviewLoading;
}

void CKruVRPvTheater::TurnPreview() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr || previewState == kPreviewLoading || previewShown == 0) return;
  if (pad->IsPressed(kPadSelect)) {
    turnAngle = 0.0f;
  } else {
    const float x = pad->GetStickX();
    if (x > kStickTurn || x < -kStickTurn) {
      // The angle is cut to whole degrees, and 360 is added so a left turn from 0 stays positive:
      // 0 with x at -1 gives 354, and 358 with x at 1 gives 724, which fmod brings to 4.
      const float turned = static_cast<float>(static_cast<int32_t>(turnAngle)) + kTurnStep * x + 360.0f;
      turnAngle = std::fmod(turned, 360.0f);
    }
  }
  Singer().SetAngleY(turnAngle);
}

// Polls the load until it ends, then keeps the singer moving. A closing state hides the singer
// only after the load is over, since a busy load returns earlier.
void CKruVRPvTheater::UpdatePreview() {
  stage::CKruPvChara& singer = Singer();
  if (previewState == kPreviewNone) return;
  if (previewState == kPreviewLoading) {
    const int32_t loaded = LoadPreview(previewKind);
    if (loaded == kLoadBusy) return;
    if (loaded == kLoadFailed) {
      previewShown = 0;
      turnAngle = 0.0f;
      previewState = kPreviewNone;
      message = 10;
      // Message 10 uses returnState to pick the way back; from the singer selection it also
      // replaces the failing module by module 0.
      returnState = state;
      Close(kStateMessage);
      return;
    }
    previewShown = 1;
    turnAngle = 0.0f;
    previewState = kPreviewShown;
  }
  singer.Update(frameTime, time);
  if (subStep == kClosing) {
    singer.SetVisible(false, false);
    previewShown = 0;
    turnAngle = 0.0f;
    previewState = kPreviewNone;
  }
}

// Goes as far as it can in each call and keeps its place in loadStep. After a failure,
// StartPreview sets the step back to kLoadPrepare for the next request.
int32_t CKruVRPvTheater::LoadPreview(int32_t kind) {
  ScreenPrintf(315, 120, "NOW LOADING");
  stage::CKruPvChara& singer = Singer();
  const bool extra = previewModule >= kBuiltInModules;
  const int32_t item = previewModule - kBuiltInModules;
  switch (loadStep) {
    case kLoadPrepare:
      singer.SetVisible(false, false);
      loadStep = kLoadItem;
      [[fallthrough]];
    case kLoadItem:
      if (extra) {
        // Kind 1 loads the list itself, as kLoadFiles looks up the entry there for its face
        // variant. Kind 0 takes the variant from singerEntries and asks for the item alone.
        if (kind == 1) {
          const int32_t list = itemList.Load(2);
          if (list == CDlcList::kFailed || list == CDlcList::kNoItem) return kLoadFailed;
          if (list == CDlcList::kBusy) return kLoadBusy;
          const int32_t loaded = itemList.LoadItem(item);
          if (loaded == CDlcList::kFailed) return kLoadFailed;
          if (loaded == CDlcList::kBusy) return kLoadBusy;
        } else {
          const int32_t loaded = itemList.LoadCategoryItem(2, item);
          if (loaded == CDlcList::kFailed) return kLoadFailed;
          if (loaded == CDlcList::kBusy) return kLoadBusy;
        }
      }
      loadStep = kLoadFiles;
      [[fallthrough]];
    case kLoadFiles: {
      if (extra) {
        const DlcLoadedItem2* files = itemList.GetLoadedItem2();
        if (files == nullptr) return kLoadFailed;
        int32_t variant = kNoFace;
        if (kind == 1) {
          const DlcEntry2* entry = itemList.GetEntry2(itemList.IndexOfNumber(item));
          variant = entry != nullptr ? entry->value4 : kNoFace;
        } else {
          variant = singerEntries[singerSlot == 0 ? 0 : 1].values[2];
        }
        singer.SetFiles(files->file00, kPreviewMotions, files->file10, FaceFile(variant));
        // After the files, which clear the flag when they release another
        // body.
        GetKruFile().SetLoaderExtraArchive(true);
        singer.SetActorFilesExtra(true);
      } else {
        singer.SetFiles(previewModule + stage::kModuleBodyFileBase, kPreviewMotions,
                        previewModule + stage::kModuleHeadFileBase, FaceFile(GetModuleMotionVariant(previewModule)));
      }
      loadStep = kLoadWait;
      return kLoadBusy;
    }
    default: {
      if (singer.Load(false) == nullptr) return kLoadBusy;
      // Done before the result is checked, so a failed load drops the flags too.
      if (extra) EndExtraLoad(singer);
      loadStep = kLoadPrepare;
      if (!GetKruFile().IsLoadOk()) {
        singer.Release();
        singer.ClearMotionSet(0);
        return kLoadFailed;
      }
      // Motion, position and one update come before SetVisible, so the singer is not shown
      // unposed.
      singer.ChangeMotion(kPreviewMotion, time, true, true, 0.0f);
      singer.SetPosition(3.0f, -1.5f, 12.0f);
      singer.Update(frameTime, time);
      singer.SetVisible(true, false);
      return kLoadDone;
    }
  }
}

}  // namespace LumisongRoom
