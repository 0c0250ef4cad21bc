// perfectpad SCRIPT.pvs CLOCK_START_FRAME [FRAME_SECONDS]: prints the pad
// script of a perfect play of the song script (its text form, as data/
// holds it), for koru2 --headless --pad. CLOCK_START_FRAME is the frame at
// which the song's clock starts, as koru2 prints it; FRAME_SECONDS the
// frame time (by default koru2's headless frame, two vertical blanks); it
// says on its error output which frame time it uses.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/discgen/PvScriptText.h"
#include "tools/perfectpad/PerfectPad.h"

namespace {

bool ReadNumber(const char* text, double low, double high, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SCRIPT.pvs CLOCK_START_FRAME [FRAME_SECONDS]\n", argv[0]);
    return 2;
  }
  koru2::perfectpad::PadTiming timing;
  double value = 0.0;
  if (!ReadNumber(argv[2], 0.0, 4294967295.0, value) || value != static_cast<double>(static_cast<uint32_t>(value))) {
    std::fprintf(stderr, "perfectpad: the clock's start frame \"%s\" is not a whole number of frames\n", argv[2]);
    return 2;
  }
  timing.clockStartFrame = static_cast<uint32_t>(value);
  if (argc == 4) {
    if (!ReadNumber(argv[3], 0.001, 1.0, value)) {
      std::fprintf(stderr, "perfectpad: the frame time \"%s\" is not between 0.001 and 1 s\n", argv[3]);
      return 2;
    }
    timing.frameSeconds = static_cast<float>(value);
  }
  std::fprintf(stderr, "perfectpad: %.6f s a frame\n", static_cast<double>(timing.frameSeconds));
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "perfectpad: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::vector<int32_t> words;
  std::string message;
  if (!koru2::discgen::CompilePvScriptText(text.str(), argv[1], words, message)) {
    std::fprintf(stderr, "perfectpad: %s\n", message.c_str());
    return 1;
  }
  const koru2::perfectpad::PadPlan plan =
      koru2::perfectpad::PlanPerfectPad(words.data(), static_cast<int32_t>(words.size()), timing);
  if (plan.movedNotes > 0)
    std::fprintf(stderr, "perfectpad: %d notes are too close to the one before to be pressed on time\n",
                 plan.movedNotes);
  std::fputs(koru2::perfectpad::PadPlanText(plan).c_str(), stdout);
  return 0;
}
