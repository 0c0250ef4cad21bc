// The staff roll's scene: the credits of the staff-roll script scroll from
// right to left over a 3D stage while the staff-roll music plays; the
// background picture and the stage model change on the script's command;
// the singer stands on the stage and the player walks, runs, jumps and
// swings with it. The singer pushes the credits aside and a swing knocks
// characters out of a text or, after three hits, a picture off the screen.
// The roll ends with a white fade, the end picture and a last sound, or
// earlier when the player skips it (START, unless the game data asks to
// return to the hub).
//
// The mode function (StaffRollMode) allocates the scene from the game pool,
// polls Load, then runs Update and Draw once a frame until finished, and
// Releases it. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/igMatrix44f.h"
#include "game/app/ModeSlots.h"
#include "game/staffroll/StaffRollScript.h"

namespace stage {
class CModelObject;
}

namespace staffroll {

class CKruStaffrollChara;

inline constexpr int32_t kStaffSpriteGroup = 15;
inline constexpr int32_t kStaffSpriteCount = 8;
inline constexpr int32_t kStaffEndPicture = 4;
inline constexpr int32_t kStaffModelCount = 5;
inline constexpr int32_t kStaffEffectModel = 4;
inline constexpr int32_t kStaffTextDebrisCount = 20;
inline constexpr int32_t kStaffPictureDebrisCount = 10;
inline constexpr int32_t kStaffFaceRows = 14;
inline constexpr int32_t kStaffMaxSeparations = 40;
// The singer's attack: the swing that knocks entries.
inline constexpr int32_t kStaffAttackMotion = 6;
// Ending steps.
inline constexpr int32_t kEndingSkip = -1;
inline constexpr int32_t kEndingLast = 999;

// The singer's movement and jump states.
enum StaffMovement : int32_t { kStaffIdle = 0, kStaffWalk = 1, kStaffRun = 2 };
enum StaffJump : int32_t { kStaffOnGround = 0, kStaffFirstJump = 1, kStaffFurtherJump = 2 };

struct StaffTextDebris {
  char text[kStaffTextBytes];
  float x, y, speedX, speedY;
  uint8_t active;
  float age;
};

struct StaffPictureDebris {
  int32_t sprite;
  float x, y, speedX, speedY;
  uint8_t active;
  float age;
};

class CStaffRollScene {
 public:
  CStaffRollScene();
  CStaffRollScene(const CStaffRollScene&) = delete;
  CStaffRollScene& operator=(const CStaffRollScene&) = delete;

  // Polled once a frame: 1 when everything is loaded and the roll has
  // started, else 0.
  int32_t Load(ModeRecord& record);
  // One frame of the roll.
  void Update(ModeRecord& record);
  // Queues this frame's texts and sprite positions.
  void Draw();
  // Undoes the load; nothing unless loaded.
  void Release();

  // Reads the script held in the scene's buffer into a new entry table
  // (from the game pool); a script that does not parse gives no entries.
  void ParseScript();
  // Entries from `data` into the given table instead of the game pool's
  // (the table stays the caller's).
  void ParseScriptInto(const uint8_t* data, size_t size, tagStaffEntry* table, int32_t capacity);

  // --- the entries (frame order of Update) -------------------------------
  void UpdateEntries();
  void UpdateEnding();
  void ChangeBackground(int32_t background, float fade);
  void ShowStageModel(int32_t model);
  void ShowEffectModel(bool on);

  // --- the singer --------------------------------------------------------
  void InitFaceTable();
  void UpdateControl(ModeRecord& record);
  void UpdateMotion();
  void SetMotion(int32_t index, bool forced);
  void Turn(float target);
  // The singer's screen rectangle from its position (the layers' camera).
  void UpdateCharacterRect();
  // Entries toward their targets, pushes, separation and the attack.
  void UpdateCollisions();
  // The entry of the pair (j, l) to move: j, l or -1 (none). `restore`
  // (when given) tells that it returns to its previous coordinate on the
  // resolved axis rather than going edge to edge with the other.
  int32_t ChooseEntryToMove(int32_t j, int32_t l, bool* restore = nullptr) const;
  // Separates overlapping pairs; answers the pairs separated this frame.
  int32_t SeparateEntries();
  void PunchEntry(int32_t index);
  void UpdateTextDebris(float dt);
  void UpdatePictureDebris(float dt);
  void DrawTextDebris();
  bool AddTextDebris(const char* text, int32_t length, float x, float y);
  bool AddPictureDebris(int32_t sprite, float x, float y);

  // --- record ------------------------------------------------------------
  int32_t loadStep = 0;
  uint8_t loaded = 0;
  Gap::Math::igMatrix44f matrix;
  uint8_t finished = 0;
  stage::CModelObject* models[kStaffModelCount] = {};
  uint8_t modelShown[kStaffModelCount] = {};
  uint8_t* script = nullptr;
  int32_t scriptSize = 0;
  tagStaffEntry* entries = nullptr;
  int32_t entryCount = 0;
  float elapsed = 0.0f;
  int32_t background = 0;
  int64_t sceneTime = 0;
  float scrollSpeed = 150.0f;
  int32_t firstActive = 0;
  int32_t lastActive = -1;
  float frameTime = 0.0f;
  float startAccumulator = 0.0f;
  uint8_t ending = 0;
  int32_t endingStep = 0;
  float endingTimer = 0.0f;
  uint8_t soundTimerOn = 0;
  float soundTimer = 0.0f;

  // The singer.
  float spinAngle = 0.0f;
  uint8_t spinning = 0;
  int32_t motionIndex = -1;
  float motionTime = 0.0f;
  float facing = 0.0f;
  int32_t jumpCount = 0;
  int32_t maxJumps = 4;
  float jumpPhase = 0.0f;
  float jumpBase = 0.0f;
  float height = 0.0f;
  float velocity = 0.0f;
  StaffRect characterRect = {};
  StaffRect previousCharacterRect = {};
  int32_t movementState = kStaffIdle;
  int32_t jumpState = kStaffOnGround;
  int32_t chosenMovementState = kStaffIdle;
  int32_t chosenJumpState = kStaffOnGround;
  uint8_t faceTable[kStaffFaceRows][4] = {};
  uint8_t controlEnabled = 1;
  StaffTextDebris textDebris[kStaffTextDebrisCount] = {};
  StaffPictureDebris pictureDebris[kStaffPictureDebrisCount] = {};

  // The singer's x and z on the stage (the character keeps them when
  // there is one).
  float singerX = 0.0f;
  float singerZ = 0.0f;
  // Pairs separated this frame.
  int32_t separatedCount = 0;
  int32_t separated[kStaffMaxSeparations][2] = {};

 private:
  // Entries own their table only when it came from the game pool.
  bool ownsEntries_ = false;
  int32_t loadSub_ = 0;
  void RunKind(tagStaffEntry& entry, float dt);
  void StartEnding(float fadeSeconds);
};

// The running scene (null outside the roll).
CStaffRollScene*& RunningStaffRollScene();
// The singer (null outside the roll).
CKruStaffrollChara*& StaffRollSinger();

}  // namespace staffroll
