// libFuzzer harness of game-text conversion over the generator's tables:
// each input is a capacity byte and a text. The text is converted from
// UTF-8 into game text of that capacity, that game text to UTF-8 and back
// again (which must give the same bytes), and the text read as game text
// is converted to UTF-8 of that capacity. No conversion may read past the
// text's terminator or write past its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/fuzz/seedFile.h"

namespace {

std::string tableG, tableU;

int writeSeeds(const char* folder) {
  const std::vector<std::string> texts = {
      "A~\\z",
      "\xE3\x81\x82\xE6\xBC\xA2\xE5\xAD\x97\xEF\xBD\xB1",  // kana, kanji, half-width kana
      "\xC2\xA5"
      "100",                                   // the yen sign
      "\xF0\x9F\x98\x80\xF8\x88\x80\x80\x80",  // four and five bytes
      "A\xE3\x81",                             // cut by the terminator
      "\x82\xA0\x8A\xBF\xF0\x40\x87\x90",      // game text
      "\\a\\0\x81",                            // icons, a cut lead
  };
  return fuzzseed::writeFiles(
      "game_text_fuzz", folder,
      fuzzseed::numbered(
          texts, [](const std::string& text) { return std::string(1, '\x20') + text; }, ".txt"));
}

// Aborts when a conversion wrote into the guard byte after its capacity.
void checkGuard(const std::vector<char>& out) {
  if (out.back() != '#') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("GAME_TEXT_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  std::string message;
  if (!koru2::discgen::WriteGameTextTables(tableG, tableU, message)) std::abort();
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int32_t capacity = data[0];
  // The text in a buffer that ends at its terminator, so that a read past it is caught.
  std::vector<char> text(data + 1, data + size);
  text.push_back(0);

  std::vector<char> game(capacity + 1, 0);
  game.back() = '#';
  const int32_t converted = ui::Utf8ToGameText(game.data(), capacity, text.data());
  checkGuard(game);
  const auto gameLength = static_cast<int32_t>(strnlen(game.data(), capacity));
  if (converted < 0 || converted > gameLength) std::abort();

  // Every character written has a Unicode value whose game text is itself
  // (counts differ: the yen sign's 0x5C 0x5C comes back as two characters).
  std::vector<char> terminated(game.begin(), game.begin() + gameLength);
  terminated.push_back(0);
  std::vector<char> utf8(3 * gameLength + 2, 0);
  utf8.back() = '#';
  ui::GameTextToUtf8(utf8.data(), 3 * gameLength + 1, terminated.data());
  checkGuard(utf8);
  std::vector<char> again(gameLength + 1, 0);
  again.back() = '#';
  ui::Utf8ToGameText(again.data(), gameLength, utf8.data());
  checkGuard(again);
  if (std::memcmp(again.data(), terminated.data(), gameLength) != 0) std::abort();

  // The text itself as game text.
  std::vector<char> out(capacity + 1, '#');
  const int32_t decoded = ui::GameTextToUtf8(out.data(), capacity, text.data());
  checkGuard(out);
  if (capacity > 0 && (decoded < 0 || !std::memchr(out.data(), 0, capacity))) std::abort();
  return 0;
}
