// libFuzzer harness of the text-table cells: each input is a loaded file's
// bytes; every cell from -1 to one past the last line is found, and its
// number and text read as the loader's readers read them. No read may pass
// the input's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/files/TextCells.h"
#include "tools/fuzz/seedFile.h"

namespace {

int writeSeeds(const char* folder) {
  const std::vector<std::string> tables = {
      "12\r\n-5\r\nabc", "", "\r\n\r\n", "a\nb\n", "0x10\r\n9223372036854775807\r\n", std::string(40, '7') + "\r\n"};
  return fuzzseed::writeFiles("text_cells_fuzz", folder,
                              fuzzseed::numbered(
                                  tables, [](const std::string& table) { return table; }, ".txt"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("TEXT_CELLS_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Cells of the input copied to a buffer of exactly its size, so that any
  // read past it is caught.
  std::vector<char> bytes(data, data + size);
  const auto total = static_cast<int32_t>(size);
  int32_t lines = 0;
  for (char byte : bytes) lines += byte == '\n';
  for (int32_t n = -1; n <= lines + 1; ++n) {
    int32_t length = -1;
    const char* cell = File::FindTextCell(bytes.data(), total, n, &length);
    if (!cell) {
      if (length != 0 || (n >= 0 && n < lines)) std::abort();
      continue;
    }
    if (length < 0 || cell < bytes.data() || cell + length > bytes.data() + total) std::abort();
    if (std::memchr(cell, '\n', length)) std::abort();
    char text[33] = {};
    std::memcpy(text, cell, length < 32 ? length : 32);
    (void)std::strtoll(text, nullptr, 10);
  }
  return 0;
}
