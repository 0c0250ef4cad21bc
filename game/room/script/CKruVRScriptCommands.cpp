// The handlers of room-script commands 2 to 58. Operands arrive decoded and
// checked (RoomScriptCommands.h); a handler answers 1 to go on in the same
// frame, 0 to end it.
#include <iterator>
#include <numbers>

#include "game/app/Random.h"
#include "game/app/save/ContentTables.h"
#include "game/room/script/CKruVRScript.h"
#include "game/room/script/IVRScriptRoom.h"
#include "game/room/support/CVRScriptSelection.h"

namespace LumisongRoom {

namespace {

using Operands = const ScriptValue*;

constexpr int32_t kSingers = 9;
constexpr int32_t kModuleFromSave = -1;
constexpr int32_t kModuleVisit = -2;
constexpr int32_t kLastEffectKind = 11;
// Frames of 1/60 s a blend second has.
constexpr float kBlendFramesPerSecond = 60.0f;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Reads three operands in a row, so the command's signature must hold floats from first to first +
// 2; Vector(v, 2) takes operands 2, 3 and 4.
VRVector Vector(Operands v, int32_t first) { return {v[first].f, v[first + 1].f, v[first + 2].f}; }

// The partner kept by the script selection, or one drawn from the singers
// other than the room's: one draw, so that a generator that keeps answering
// the room's singer cannot hold the script.
int32_t PartnerSinger(IVRScriptRoom& room) {
  // Nine or more is taken as no choice. The draws below are not written back to the selection
  // here, so another call may answer another singer.
  const uint8_t chosen = room.GetSelection().GetChosenSinger();
  if (chosen < kSingers) return chosen;
  const int32_t own = room.GetRoomSinger();
  // With no valid room singer there is nobody to leave out, so the draw covers singers 0 to 8.
  if (own < 0 || own >= kSingers) return ui::RandomRange(GetRandom(), 0, kSingers - 1);
  const int32_t singer = ui::RandomRange(GetRandom(), 0, kSingers - 2);
  // Steps over the room's singer: with own 3, a draw of 2 stays 2, 3 becomes 4 and 5 becomes 6.
  return singer >= own ? singer + 1 : singer;
}

// 2: a script names a module only to pick a singer; the costume is the
// player's choice for that singer. A module that names no singer (nor -2
// with its visit slot) is taken as -1.
int32_t LoadCharacter(tagVRScriptContext& context, Operands v) {
  IVRScriptRoom& room = *context.room;
  const int32_t character = v[0].i;
  int32_t module = v[1].i;
  int32_t singer = room.GetRoomSinger();
  // The visit module is passed on as it is, with the room's singer. For a character other than the
  // visit slot's, -2 falls to the range test below and becomes -1.
  if (module == kModuleVisit && room.GetVisitSlot() == character) {
    module = room.TakeVisitModule();
  } else {
    if (module < kModuleFromSave || module >= kBuiltInModules) module = kModuleFromSave;
    if (module != kModuleFromSave) {
      singer = ModuleSinger(module);
    } else if (character == 1) {
      // Character 0 keeps the room's singer set above; the partner is looked up just for character
      // 1.
      singer = PartnerSinger(room);
    }
    module = room.GetSingerModule(singer);
  }
  room.LoadCharacter(character, singer, module, v[2].i);
  return 1;
}

int32_t LoadMotionSet(tagVRScriptContext& context, Operands v) {
  IVRScriptRoom& room = *context.room;
  const uint8_t partner = room.GetSelection().GetChosenSinger();
  // Character 1 without a chosen partner gets singer 0's set; unlike PartnerSinger, nothing is
  // drawn here.
  const int32_t singer = v[0].i == 0 ? room.GetRoomSinger() : partner < kSingers ? partner : 0;
  room.LoadMotionSet(v[0].i, singer, v[1].i, v[2].i);
  return 1;
}

int32_t LoadEffectGroup(tagVRScriptContext& context, Operands v) {
  context.room->LoadEffectGroup(v[0].i);
  return 1;
}

int32_t SetPosition(tagVRScriptContext& context, Operands v) {
  context.room->SetPosition(v[0].i, Vector(v, 1));
  return 1;
}

int32_t SetRotation(tagVRScriptContext& context, Operands v) {
  context.room->SetRotation(v[0].i, Vector(v, 1));
  return 1;
}

int32_t PlayMotion(tagVRScriptContext& context, Operands v) {
  // The script gives seconds and the room takes frames: 0.5 becomes 30. The motion index is cut to
  // a signed byte, so 255 would arrive as -1.
  context.room->PlayMotion(v[0].i, v[1].i, static_cast<int8_t>(v[2].i), kBlendFramesPerSecond * v[3].f);
  return 1;
}

int32_t SetVisible(tagVRScriptContext& context, Operands v) {
  context.room->SetVisible(v[0].i, v[1].i != 0);
  return 1;
}

int32_t SetExpression(tagVRScriptContext& context, Operands v) {
  context.room->SetExpression(v[0].i, v[1].i);
  return 1;
}

int32_t SetMouthShape(tagVRScriptContext& context, Operands v) {
  context.room->SetMouthShape(v[0].i, v[1].i, v[2].f);
  return 1;
}

// Codes 11 and 12 share this body; the group is fixed by the handler table, 0 for 11 and 1 for 12.
template <int32_t Group>
int32_t SelectPartShape(tagVRScriptContext& context, Operands v) {
  context.room->SelectPartShape(v[0].i, Group, v[1].i);
  return 1;
}

int32_t SetEyeShape(tagVRScriptContext& context, Operands v) {
  context.room->SetEyeShape(v[0].i, v[1].i, v[2].f, v[3].f);
  return 1;
}

int32_t Blink(tagVRScriptContext& context, Operands v) {
  context.room->Blink(v[0].i, v[1].i, v[2].f);
  return 1;
}

int32_t SetRigEye(tagVRScriptContext& context, Operands v) {
  context.room->SetRigEye(Vector(v, 0));
  return 1;
}

int32_t SetRigTarget(tagVRScriptContext& context, Operands v) {
  context.room->SetRigTarget(Vector(v, 0));
  return 1;
}

int32_t SetRigAngles(tagVRScriptContext& context, Operands v) {
  context.room->SetRigAngles(Vector(v, 0));
  return 1;
}

int32_t SetRigDistance(tagVRScriptContext& context, Operands v) {
  context.room->SetRigDistance(v[0].f);
  return 1;
}

// 19, 20: the following commands run once the fade time has passed.
template <bool In>
int32_t Fade(tagVRScriptContext& context, Operands v) {
  // SetWait turns a negative or not-a-number time into 0, and reading it back gives the fade the
  // same length the script waits.
  context.script->SetWait(v[1].f);
  const float seconds = context.script->GetWait();
  if (In) {
    context.room->StartFadeIn(v[0].i, seconds);
  } else {
    context.room->StartFadeOut(v[0].i, seconds);
  }
  // Has to end the frame: Update tests the wait once, before its loop, so answering 1 would run
  // the next commands during the fade.
  return 0;
}

int32_t Wait(tagVRScriptContext& context, Operands v) {
  context.script->SetWait(v[0].f);
  // A wait of 0 still ends the frame, which makes it act like Yield.
  return 0;
}

// Sets no wait, so the next Update goes on with the command after this one.
int32_t Yield(tagVRScriptContext&, Operands) { return 0; }

int32_t MoveRigEye(tagVRScriptContext& context, Operands v) {
  // Operand 0 is the time and the vector follows. No wait is set, so later commands do not hold
  // for the move; a script that needs that must add a Wait command.
  context.room->MoveRigEye(v[0].f, Vector(v, 1));
  return 1;
}

// 24 and 25 alike.
int32_t TurnRig(tagVRScriptContext& context, Operands v) {
  context.room->TurnRig(v[0].f, Vector(v, 1));
  return 1;
}

int32_t MoveControllerTarget(tagVRScriptContext& context, Operands v) {
  context.room->MoveControllerTarget(v[0].f, Vector(v, 1));
  return 1;
}

int32_t SetFreeCamera(tagVRScriptContext& context, Operands v) {
  context.room->SetFreeCamera(v[0].i != 0);
  return 1;
}

int32_t SetRigMode(tagVRScriptContext& context, Operands v) {
  context.room->SetRigMode(v[0].i);
  return 1;
}

int32_t MoveRigDistance(tagVRScriptContext& context, Operands v) {
  context.room->MoveRigDistance(v[0].f, v[1].f);
  return 1;
}

int32_t AimRigAtHead(tagVRScriptContext& context, Operands v) {
  context.room->AimRigAtHead(v[0].i, Vector(v, 1));
  return 1;
}

int32_t MoveCharacter(tagVRScriptContext& context, Operands v) {
  // The order differs from the rig moves: character first, then seconds, then the vector from
  // operand 2.
  context.room->MoveCharacter(v[0].i, v[1].f, Vector(v, 2));
  return 1;
}

int32_t TurnCharacter(tagVRScriptContext& context, Operands v) {
  context.room->TurnCharacter(v[0].i, v[1].f, Vector(v, 2));
  return 1;
}

int32_t HeadFollowOn(tagVRScriptContext& context, Operands v) {
  context.room->SetHeadFollow(true, v[0].i, Vector(v, 1));
  return 1;
}

int32_t HeadFollowOff(tagVRScriptContext& context, Operands) {
  // Uses no operand: the off flag goes with a fixed character 0 and a zero offset.
  context.room->SetHeadFollow(false, 0, {0.0f, 0.0f, 0.0f});
  return 1;
}

// 35 to 39: the limit record and whether its values are angles.
template <int32_t Record, bool Angles>
int32_t SetLimit(tagVRScriptContext& context, Operands v) {
  // Angle limits come in degrees and leave in radians: -90 to 90 becomes about -1.571 to 1.571.
  // Distance and pan length pass unchanged.
  const float scale = Angles ? kRadiansPerDegree : 1.0f;
  context.room->SetControllerLimit(Record, v[0].i != 0, v[1].f * scale, v[2].f * scale);
  return 1;
}

// 40, 41: kinds outside 0 to 11 have no effect model.
int32_t StartFreeEffect(tagVRScriptContext& context, Operands v) {
  // Character -1 marks the effect as free. A kind that is dropped still answers 1, so the script
  // goes on in the same frame.
  if (v[1].i >= 0 && v[1].i <= kLastEffectKind) context.room->StartEffect(v[0].i, -1, v[1].i, Vector(v, 2));
  return 1;
}

int32_t StartCharacterEffect(tagVRScriptContext& context, Operands v) {
  // The character sits between id and kind here, which moves the kind to operand 2 and the offset
  // to operand 3.
  if (v[2].i >= 0 && v[2].i <= kLastEffectKind) context.room->StartEffect(v[0].i, v[1].i, v[2].i, Vector(v, 3));
  return 1;
}

int32_t StopEffect(tagVRScriptContext& context, Operands v) {
  context.room->StopEffect(v[0].i);
  return 1;
}

int32_t AimEffect(tagVRScriptContext& context, Operands v) {
  context.room->AimEffect(v[0].i, Vector(v, 1));
  return 1;
}

// 44, 52: theme model a + 1.
int32_t PlaceFurniture(tagVRScriptContext& context, Operands v) {
  // The script counts furniture from 0 and the room from 1: operand 0 gives model 1, operand 4
  // gives model 5.
  context.room->PlaceFurniture(v[0].i + 1, Vector(v, 1));
  return 1;
}

int32_t TurnFurniture(tagVRScriptContext& context, Operands v) {
  context.room->TurnFurniture(v[0].i + 1, Vector(v, 1));
  return 1;
}

int32_t LoadHandItem(tagVRScriptContext& context, Operands v) {
  // Code 45 is not among those IsLoadingCommand names, so a start block run in skip mode still
  // dispatches it.
  context.room->LoadHandItem(v[0].i, v[1].i, v[2].i, v[3].i != 0, v[4].i != 0);
  return 1;
}

// 46: show values other than 0 and 1 do nothing.
int32_t ShowHandItem(tagVRScriptContext& context, Operands v) {
  if (v[1].i == 0 || v[1].i == 1) context.room->ShowHandItem(v[0].i, v[1].i == 1);
  return 1;
}

int32_t PlaceHandItem(tagVRScriptContext& context, Operands v) {
  context.room->PlaceHandItem(v[0].i, Vector(v, 1));
  return 1;
}

int32_t TurnHandItem(tagVRScriptContext& context, Operands v) {
  context.room->TurnHandItem(v[0].i, Vector(v, 1));
  return 1;
}

template <int32_t Hand>
int32_t PutHandItem(tagVRScriptContext& context, Operands v) {
  // The script names the item slot first and the character second, while the room takes character,
  // hand, slot. Mixing them up would still compile, since all three are integers.
  context.room->PutHandItem(v[1].i, Hand, v[0].i);
  return 1;
}

template <int32_t Hand>
int32_t TakeHandItem(tagVRScriptContext& context, Operands v) {
  // Operand 0 is not used: the character and the hand alone say what to take.
  context.room->TakeHandItem(v[1].i, Hand);
  return 1;
}

// 51: the last two values are read and not used.
int32_t PrepareVisitModule(tagVRScriptContext& context, Operands v) {
  // Has to run before a LoadCharacter with module -2 for the same character, which collects the
  // result through TakeVisitModule; without a matching visit slot that load treats the module as
  // -1.
  context.room->PrepareVisitModule(v[0].i, v[1].i, v[2].i, v[3].i);
  return 1;
}

int32_t SetRankCondition(tagVRScriptContext& context, Operands v) {
  // Dispatch has already range-checked the record index in operand 0; the four values after it are
  // cut to signed bytes.
  context.room->GetSelection().SetRankCondition(v[0].i, static_cast<int8_t>(v[1].i), static_cast<int8_t>(v[2].i),
                                                static_cast<int8_t>(v[3].i), static_cast<int8_t>(v[4].i));
  return 1;
}

int32_t SetCondition(tagVRScriptContext& context, Operands v) {
  // Filled by position from operands 1 to 6, so reordering the fields of tagVRCondition would
  // silently change what each operand sets.
  const tagVRCondition record{static_cast<int8_t>(v[1].i), static_cast<int8_t>(v[2].i), static_cast<int8_t>(v[3].i),
                              static_cast<int8_t>(v[4].i), static_cast<int8_t>(v[5].i), static_cast<int8_t>(v[6].i)};
  context.room->GetSelection().SetCondition(v[0].i, record);
  return 1;
}

int32_t LoadSound(tagVRScriptContext& context, Operands v) {
  context.room->LoadSound(v[0].i);
  return 1;
}

int32_t PlaySound(tagVRScriptContext& context, Operands v) {
  context.room->PlaySound(v[0].i);
  return 1;
}

// The index is the command code, so a row's place decides what a script's byte runs. Dispatch
// passes over a nullptr row by the command's length; RunStartBlock itself looks for the two block
// codes.
constexpr VRScriptHandler kHandlers[] = {
    nullptr,               // 0: start block
    nullptr,               // 1: its end
    LoadCharacter,         // 2
    LoadMotionSet,         // 3
    LoadEffectGroup,       // 4
    SetPosition,           // 5
    SetRotation,           // 6
    PlayMotion,            // 7
    SetVisible,            // 8
    SetExpression,         // 9
    SetMouthShape,         // 10
    SelectPartShape<0>,    // 11
    SelectPartShape<1>,    // 12
    SetEyeShape,           // 13
    Blink,                 // 14
    SetRigEye,             // 15
    SetRigTarget,          // 16
    SetRigAngles,          // 17
    SetRigDistance,        // 18
    Fade<true>,            // 19
    Fade<false>,           // 20
    Wait,                  // 21
    Yield,                 // 22
    MoveRigEye,            // 23
    TurnRig,               // 24
    TurnRig,               // 25
    MoveControllerTarget,  // 26
    SetFreeCamera,         // 27
    SetRigMode,            // 28
    MoveRigDistance,       // 29
    AimRigAtHead,          // 30
    MoveCharacter,         // 31
    TurnCharacter,         // 32
    HeadFollowOn,          // 33
    HeadFollowOff,         // 34
    SetLimit<0, true>,     // 35: pitch
    SetLimit<1, true>,     // 36: yaw
    SetLimit<4, true>,     // 37: roll
    SetLimit<2, false>,    // 38: distance
    SetLimit<3, false>,    // 39: pan length
    StartFreeEffect,       // 40
    StartCharacterEffect,  // 41
    StopEffect,            // 42
    AimEffect,             // 43
    PlaceFurniture,        // 44
    LoadHandItem,          // 45
    ShowHandItem,          // 46
    PlaceHandItem,         // 47
    TurnHandItem,          // 48
    PutHandItem<0>,        // 49
    PutHandItem<1>,        // 50
    PrepareVisitModule,    // 51
    TurnFurniture,         // 52
    SetRankCondition,      // 53
    SetCondition,          // 54
    LoadSound,             // 55
    PlaySound,             // 56
    TakeHandItem<0>,       // 57
    TakeHandItem<1>,       // 58
};
// Catches a missing or extra row, since Dispatch indexes by codes below kScriptCodeCount; two
// swapped rows would still pass.
static_assert(std::size(kHandlers) == kScriptCodeCount, "codes 0 to 58");

}  // namespace

// The pointer carries no length: a caller must test the code against kScriptCodeCount and the
// entry against nullptr, as Dispatch does.
const VRScriptHandler* GetScriptHandlers() { return kHandlers; }

}  // namespace LumisongRoom
