/*
 * Reads a script of utility answers and later feeds it to the utilities' presets. The frame script
 * reader splits and orders the lines, and a callback matches each one against a table of utilities
 * and their answer words. Parsing yields either the complete list or an empty one with an error.
 * The player then walks the list with one index, applying the answers that have come due, so it
 * relies on the list being in frame order.
 */
#include "platform/utility/dialog_script.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/script/frame_script.h"
#include "platform/utility/install.h"
#include "platform/utility/msg_dialog.h"
#include "platform/utility/netconf.h"
#include "platform/utility/osk.h"
#include "platform/utility/savedata.h"
#include "platform/utility/screenshot.h"

namespace platform::utility {

namespace {

// A word and what it sets in the answer. value goes to the utility's preset, while cancel matters
// to savedata and keyboard alone.
struct AnswerWord {
  std::string_view word;
  int value;
  bool cancel;
};

// One row of the grammar: a utility's name in the script, its fixed words and whether a number is
// accepted instead.
struct UtilityForm {
  std::string_view name;
  DialogUtility utility;
  // The words it answers with; an empty end marks the table's end.
  AnswerWord words[3];
  // Whether a whole number may stand for the answer.
  bool takesNumber;
};

// Buttons and results as the utilities define them (msg_dialog.h,
// screenshot.h, install.h, netconf.h).
constexpr UtilityForm kForms[] = {
    {"message", DialogUtility::kMessage, {{"yes", 1, false}, {"no", 2, false}, {"back", 3, false}}, false},
    {"savedata", DialogUtility::kSavedata, {{"first", -1, false}, {"cancel", -1, true}, {}}, true},
    {"screenshot", DialogUtility::kScreenshot, {{"taken", 2, false}, {"cancel", 1, false}, {}}, true},
    {"install", DialogUtility::kInstall, {{"install", 0, false}, {"cancel", 1, false}, {}}, true},
    {"netconf", DialogUtility::kNetconf, {{"connect", 0, false}, {"back", 1, false}, {}}, true},
    {"keyboard", DialogUtility::kKeyboard, {{"cancel", 0, true}, {}, {}}, false},
};

constexpr std::string_view kAcceptPrefix = "accept:";

// A whole number, decimal or 0x hexadecimal, that fits an int (results
// such as 0x80110A01 are kept as their bits).
bool readNumber(std::string_view word, long long lowest, int& value) {
  // Twelve characters leave room for the longest decimal int, "-2147483648", with its sign.
  if (word.empty() || word.size() > 12) return false;
  const std::string text(word);
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text.c_str(), &end, 0);
  // The end test refuses trailing characters, as in "12x". The limit is UINT_MAX rather than
  // INT_MAX so that 0x80110A01 passes; the casts below then turn it into the negative int with the
  // same bits.
  if (errno != 0 || end != text.c_str() + text.size() || number < lowest || number > UINT_MAX) return false;
  value = static_cast<int>(static_cast<unsigned int>(number));
  return true;
}

// Fixed words are tried first, then the keyboard's text, then a number. An empty result means the
// answer was filled in.
std::string readAnswer(const UtilityForm& form, std::string_view word, DialogAnswer& answer) {
  for (const AnswerWord& entry : form.words) {
    // Unused places in a row hold empty words, which must not match.
    if (!entry.word.empty() && entry.word == word) {
      answer.value = entry.value;
      answer.cancel = entry.cancel;
      return {};
    }
  }
  if (form.utility == DialogUtility::kKeyboard && word.substr(0, kAcceptPrefix.size()) == kAcceptPrefix) {
    // "accept:" with nothing after it enters an empty text. cancel keeps its default of false,
    // which marks the text as accepted.
    answer.text = std::string(word.substr(kAcceptPrefix.size()));
    return {};
  }
  // A list choice counts from 0; results are any int's bits.
  const long long lowest = form.utility == DialogUtility::kSavedata ? 0 : INT_MIN;
  if (form.takesNumber && readNumber(word, lowest, answer.value)) return {};
  return "\"" + std::string(word) + "\" is no answer of " + std::string(form.name);
}

std::string readLine(const script::FrameScriptLine& entry, DialogAnswer& answer) {
  // The frame script reader refuses a line with no word after the frame, so the first word exists.
  const std::string_view name = entry.words[0];
  for (const UtilityForm& form : kForms) {
    if (form.name != name) continue;
    if (entry.words.size() < 2 || entry.words.size() > 3) return "expected " + std::string(name) + " ANSWER [UPDATES]";
    answer.frame = entry.frame;
    answer.utility = form.utility;
    std::string reason = readAnswer(form, entry.words[1], answer);
    if (!reason.empty()) return reason;
    // readNumber lets values above INT_MAX through as negative ints, so the result is tested
    // again: 4294967295 arrives as -1 and is refused. Without a third word, updates stays 1.
    if (entry.words.size() == 3 && (!readNumber(entry.words[2], 1, answer.updates) || answer.updates < 1)) {
      return "updates must be a whole number from 1, not \"" + std::string(entry.words[2]) + "\"";
    }
    return {};
  }
  return "unknown utility \"" + std::string(name) + "\"";
}

}  // namespace

bool parseDialogScript(std::string_view text, DialogScript& script, std::string& error) {
  script.clear();
  const bool read = script::readFrameScript(
      text,
      [&script](const script::FrameScriptLine& entry) {
        // A fresh answer for each line, so nothing carries over from the line before.
        DialogAnswer answer;
        std::string reason = readLine(entry, answer);
        if (reason.empty()) script.push_back(std::move(answer));
        return reason;
      },
      error);
  // Lines before the bad one were already added, so they are dropped to avoid a half-read script.
  if (!read) script.clear();
  return read;
}

bool loadDialogScript(const std::string& path, DialogScript& script, std::string& error) {
  script.clear();
  std::string text;
  // This error already names the file, whereas a parsing error gets the path put in front below.
  if (!script::readScriptFile(path, text, error)) return false;
  if (parseDialogScript(text, script, error)) return true;
  error = path + ": " + error;
  return false;
}

void applyDialogAnswer(const DialogAnswer& answer) {
  switch (answer.utility) {
    case DialogUtility::kMessage:
      // cancel is not passed on here: the message table tells its buttons apart by value.
      setMsgDialogAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kSavedata:
      setSavedataAnswer(answer.value, answer.cancel, answer.updates);
      break;
    case DialogUtility::kScreenshot:
      setScreenshotAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kInstall:
      setInstallAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kNetconf:
      setNetconfAnswer(answer.value, answer.updates);
      break;
    case DialogUtility::kKeyboard:
      // The flag is inverted: the keyboard's preset takes true for accepted text.
      setOskAnswer(answer.text, !answer.cancel, answer.updates);
      break;
  }
}

void DialogScriptPlayer::playFrame(uint32_t frame) {
  // Frames that were skipped are caught up in order: an answer for frame 30 is still applied when
  // 35 is the next frame asked. If several due answers name one utility, the last is set last. The
  // index does not go back, so an answer is applied once.
  for (; _next < _script.size() && _script[_next].frame <= frame; ++_next) applyDialogAnswer(_script[_next]);
}

}  // namespace platform::utility
