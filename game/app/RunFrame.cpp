/*
 * Holds one frame number, set by the loop and read elsewhere.
 */
#include "game/app/RunFrame.h"

namespace {

unsigned int gRunFrame = 0;

}  // namespace

unsigned int GetRunFrame() { return gRunFrame; }

void SetRunFrame(unsigned int frame) { gRunFrame = frame; }
