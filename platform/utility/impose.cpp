/*
 * Holds the two settings in atomics, so threads may call without a lock; each is stored and read
 * on its own, and a null output pointer is skipped.
 */
#include "platform/utility/impose.h"

#include <atomic>

namespace {

std::atomic<int> gLanguage{0};
std::atomic<int> gButtonMode{0};

}  // namespace

int sceImposeSetLanguageMode(int language, int buttonMode) {
  gLanguage.store(language);
  gButtonMode.store(buttonMode);
  return 0;
}

int sceImposeGetLanguageMode(int* language, int* buttonMode) {
  if (language) *language = gLanguage.load();
  if (buttonMode) *buttonMode = gButtonMode.load();
  return 0;
}
