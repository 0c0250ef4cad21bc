// The system settings a program sets for itself.
#include "platform/utility/impose.h"

#include <gtest/gtest.h>

namespace {

TEST(ImposeTest, TheLanguageModeReadsBackAsLastSet) {
  // Starting at -1 shows that the zeros below were really written.
  int language = -1, buttonMode = -1;
  ASSERT_EQ(sceImposeGetLanguageMode(&language, &buttonMode), 0);
  EXPECT_EQ(language, 0);
  EXPECT_EQ(buttonMode, 0);
  EXPECT_EQ(sceImposeSetLanguageMode(1, 1), 0);
  // Either pointer may be null to ask for the other value alone.
  ASSERT_EQ(sceImposeGetLanguageMode(&language, nullptr), 0);
  EXPECT_EQ(language, 1);
  ASSERT_EQ(sceImposeGetLanguageMode(nullptr, &buttonMode), 0);
  EXPECT_EQ(buttonMode, 1);
}

}  // namespace
