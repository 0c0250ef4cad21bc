#include "game/hub/core/HubTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hub::GetHubText;

// Texts "ab" and "c".
const std::string kTable = std::string("\x02\0\0\0\x0c\0\0\0\x0f\0\0\0ab\0c\0", 17);

TEST(HubTexts, IdsOutsideTheTableOrAMissingTableGiveEmptyTexts) {
  EXPECT_STREQ(GetHubText(0), "") << "no table yet";
  hub::SetHubTexts(kTable.data(), static_cast<int32_t>(kTable.size()));
  EXPECT_STREQ(GetHubText(0), "ab");
  EXPECT_STREQ(GetHubText(1), "c");
  EXPECT_STREQ(GetHubText(2), "");
  EXPECT_STREQ(GetHubText(hub::kHubBlankText), "");
  const int16_t ids[] = {1, hub::kHubNoText, hub::kHubBlankText};
  const char* texts[3] = {};
  hub::GetHubTexts(ids, 3, texts);
  EXPECT_STREQ(texts[0], "c");
  EXPECT_EQ(texts[1], nullptr) << "a line left out";
  EXPECT_STREQ(texts[2], "");
  // A corrupt copy: the last text lost its zero byte.
  hub::SetHubTexts(kTable.data(), static_cast<int32_t>(kTable.size()) - 1);
  EXPECT_STREQ(GetHubText(0), "ab");
  EXPECT_STREQ(GetHubText(1), "");
  hub::SetHubTexts(nullptr, 0);
  EXPECT_STREQ(GetHubText(0), "");
}

}  // namespace
