// The console's system settings a program may set for itself: the language
// of the system's own screens and which button confirms in them.
#pragma once

#include "platform/psptypes.h"

// Records the language and the confirm-button mode. 0.
int sceImposeSetLanguageMode(int language, int buttonMode);
// The values last recorded (0 and 0 at start).
int sceImposeGetLanguageMode(int* language, int* buttonMode);
