// The instructions that act on the song's stage: singers, cameras, stages,
// pictures, effect models, faces, eyes, hands and the edit singers. For now
// they are read and passed over; their effects come with the singers and
// the effect models.
#include "game/play/CPvScriptPlayer.h"

namespace play {

void CPvScriptPlayer::ExecuteEffect(int32_t opcode, const int32_t* params, int64_t /*now*/, int64_t /*seekAgo*/) {
  // Instructions naming a singer make it the current singer first.
  switch (opcode) {
    case kOpSingerPosition:
    case kOpSingerAngle:
    case kOpSingerVisible:
    case kOpSingerShadow:
    case kOpSingerMotion:
    case kOpMotionAnchor:
    case kOpBlink:
    case kOpMouth:
    case kOpFacePart:
    case kOpEyeShape:
    case kOpExpression:
    case kOpLookAtCamera:
    case kOpSingerHeight:
    case kOpShadowPlace:
    case kOpEyes:
    case kOpHandItem:
    case kOpSelectSinger:
      if (params[0] == 0 || params[0] == 1) currentSinger_ = params[0];
      break;
    default:
      break;
  }
}

void CPvScriptPlayer::RewindSingers() {}

}  // namespace play
