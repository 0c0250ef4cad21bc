// Reading and writing a whole file of the host (the generator's data
// folder, the disc and memory-stick folders it writes), for the generator's
// writers, and walking the rows of the data folder's tab-separated tables.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace koru2::discgen {

// The file's bytes into `text`; false with "cannot read <path>" in `message`.
inline bool readHostFile(const std::string& path, std::string& text, std::string& message) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = "cannot read " + path;
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

// `bytes` as the whole file at `path`, its folders made first; false with
// "cannot write <path>" in `message`.
inline bool writeHostFile(const std::filesystem::path& path, const std::string& bytes, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!error && out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush()) return true;
  message = "cannot write " + path.string();
  return false;
}

// Calls `row(where, line)` for each row of a table's text, `where` being
// "line N: " for its messages: line ends of CR LF cut to the line, blank
// and '#' lines passed over, and the first row left too (the header). False
// at the first row that `row` refuses.
template <typename Row>
bool forEachTableRow(const std::string& text, Row&& row) {
  std::istringstream lines(text);
  std::string line;
  bool header = true;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    if (!row("line " + std::to_string(number) + ": ", line)) return false;
  }
  return true;
}

}  // namespace koru2::discgen
