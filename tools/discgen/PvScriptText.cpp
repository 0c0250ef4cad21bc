/*
 * Turns script text into 32-bit words, and those words into file bytes. One table drives the
 * compiler: an opcode's number is its row index, and the row's letters give both the parameter
 * count and the unit of the parameters. A line is cut into fields, its first field picks the row,
 * and the remaining fields are scaled to integers and appended behind the opcode number.
 * Compilation stops at the first error with a message naming the line. PvScriptBytes is a separate
 * last step for the caller, to be run on the words of a successful compile.
 */
#include "tools/discgen/PvScriptText.h"

#include <limits>

namespace koru2::discgen {

// Parameter letters: c count, m thousandths, t 10-microsecond units. Note
// (6): kind, hold length, end-marker flag, target x, y, approach angle,
// wave half cycles, start distance, wave amplitude, fly time, unused word.
const PvOpcodeText kPvOpcodeTexts[kPvScriptOpcodeCount] = {
    {"end", ""},
    {"time", "t"},
    {"singer_position", "cmmm"},
    {"singer_angle", "cm"},
    {"singer_visible", "cc"},
    {"singer_shadow", "cc"},
    {"note", "ctcmmmcmmmc"},
    {"singer_motion", "ccc"},
    {"motion_anchor", "cc"},
    {"effect", "ccmmmc"},
    {"picture_fade_in", "cm"},
    {"effect_hide", "c"},
    {"fixed_camera", "mmmmmm"},
    {"camera_animation", "cc"},
    {"stage", "c"},
    {"picture_hide", "c"},
    {"picture_slide_out", "ccm"},
    {"picture_fade_out", "cm"},
    {"blink", "ccm"},
    {"mouth", "cccm"},
    {"face_part", "ccc"},
    {"eye_shape", "ccmm"},
    {"expression", "cc"},
    {"look_at_camera", "ccm"},
    {"lyric", "c"},
    {"music_start", ""},
    {"bonus_section", "cc"},
    {"edit_singer_motion", "cmcm"},
    {"tempo", "cc"},
    {"singer_height", "cm"},
    {"edit_expression", "c"},
    {"edit_camera", "mmmmmmmmmmmmmmmmmmmmm"},
    {"finish", ""},
    {"shadow_place", "cmm"},
    {"lyric_timeout", "cm"},
    {"edit_note", "cmmmm"},
    {"edit_face_value", "c"},
    {"select_singer", "c"},
    {"edit_move", "mmmmmmm"},
    {"edit_shown", "c"},
    {"edit_auto_face", "c"},
    {"edit_singer_setting", "cm"},
    {"edit_hand_items", "c"},
    {"edit_stage_effect", "cm"},
    {"edit_singer_enabled", "c"},
    {"hands", "cc"},
    {"eyes", "ccm"},
    {"hand_item", "ccc"},
    {"edit_extra_model", "c"},
};

namespace {

// The row of "time" in the table above. The two must agree, or the check that times do not go
// backwards would look at another instruction.
constexpr int kOpcodeTime = 1;

// No '\n' here, as the compiler has already cut the text at line feeds; '\r' counts as blank, so
// lines ending in CR LF give the same fields.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The blank-separated fields of a line without its comment.
std::vector<std::string_view> splitFields(std::string_view line) {
  // A '#' needs no blank before it: "end#x" leaves the single field "end".
  const size_t comment = line.find('#');
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isBlank(line[at])) ++at;
    // After trailing blanks `end` stays equal to `at`, so no empty field is added. The fields are
    // views into the caller's text and last no longer than it does.
    size_t end = at;
    while (end < line.size() && !isBlank(line[end])) ++end;
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// A written number times `scale` (1, 1000 or 100000), rounded half away
// from zero, into a 32-bit word. A count (scale 1) takes no decimals.
// At most 10 integer and 9 decimal digits, so that the sums stay in 64 bits.
bool readScaled(std::string_view text, int64_t scale, int32_t& word, std::string& reason) {
  size_t at = 0;
  // The sign is kept apart from the digits, because in "-0.5" the whole part is 0 and could not
  // carry it. A leading '+' is not a digit and ends up refused below.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  int64_t whole = 0, fraction = 0, fractionScale = 1;
  int wholeDigits = 0, fractionDigits = 0;
  // Digits past the limits are counted but not summed.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++wholeDigits)
    if (wholeDigits < 10) whole = whole * 10 + (text[at] - '0');
  const bool point = at < text.size() && text[at] == '.';
  if (point) {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++fractionDigits) {
      if (fractionDigits >= 9) continue;
      fraction = fraction * 10 + (text[at] - '0');
      fractionScale *= 10;
    }
  }
  // Leftover characters, such as an exponent, leave `at` short of the end. ".5" passes for a
  // decimal kind, while "5.", "-" and "." do not.
  if (at != text.size() || wholeDigits + fractionDigits == 0 || (point && fractionDigits == 0) ||
      (scale == 1 && point)) {
    reason = scale == 1 ? "is not a whole number" : "is not a number";
    return false;
  }
  if (wholeDigits > 10 || fractionDigits > 9) {
    reason = "has too many digits";
    return false;
  }
  // Adding half the divisor before dividing rounds to the nearest. For "0.0015" in thousandths,
  // fraction is 15 and fractionScale 10000, so (30000 + 10000) / 20000 gives 2. The sign comes
  // afterwards, hence "-0.0015" gives -2.
  const int64_t magnitude = whole * scale + (fraction * scale * 2 + fractionScale) / (fractionScale * 2);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    reason = "does not fit a 32-bit word";
    return false;
  }
  word = static_cast<int32_t>(value);
  return true;
}

// A letter other than 'm' and 't' is scaled as a count, so a new kind of parameter needs a case
// here.
int64_t scaleOf(char kind) { return kind == 'm' ? 1000 : kind == 't' ? 100000 : 1; }

}  // namespace

int FindPvOpcode(std::string_view name) {
  for (int op = 0; op < kPvScriptOpcodeCount; ++op)
    if (name == kPvOpcodeTexts[op].name) return op;
  return -1;
}

bool CompilePvScriptText(std::string_view text, const std::string& fileName, std::vector<int32_t>& words,
                         std::string& message) {
  words.clear();
  // The lowest value lets the first time instruction hold any time, a negative one included.
  int32_t lastTime = std::numeric_limits<int32_t>::min();
  size_t at = 0;
  // The line number advances in the loop header, so skipped blank and comment lines are counted
  // too and messages match the file.
  for (int number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> fields = splitFields(text.substr(at, end - at));
    // Without a final line feed this lands one past the end of the text, which the loop condition
    // takes as finished.
    at = end + 1;
    if (fields.empty()) continue;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    const int op = FindPvOpcode(fields[0]);
    if (op < 0) {
      message = where + "unknown opcode \"" + std::string(fields[0]) + "\"";
      return false;
    }
    const PvOpcodeText& opcode = kPvOpcodeTexts[op];
    if (fields.size() - 1 != opcode.params.size()) {
      message = where + opcode.name + " takes " + std::to_string(opcode.params.size()) + " parameters, not " +
                std::to_string(fields.size() - 1);
      return false;
    }
    // Words are appended as the line is read, so a failure further down leaves part of an
    // instruction in `words`; a caller must go by the return value.
    words.push_back(op);
    for (size_t i = 0; i < opcode.params.size(); ++i) {
      int32_t word = 0;
      std::string reason;
      if (!readScaled(fields[i + 1], scaleOf(opcode.params[i]), word, reason)) {
        message = where + "parameter " + std::to_string(i + 1) + " of " + opcode.name + " \"" +
                  std::string(fields[i + 1]) + "\" " + reason;
        return false;
      }
      words.push_back(word);
    }
    if (op == kOpcodeTime) {
      // The last word is the time itself, since "time" has one parameter. Stored units are
      // compared: "1.000001" followed by "1.0" passes, as both are 100000.
      if (words.back() < lastTime) {
        message = where + "time " + std::string(fields[1]) + " is before the previous time";
        return false;
      }
      lastTime = words.back();
    }
    // Checked once the instruction is complete: a script of exactly the limit passes, and on
    // failure `words` is already longer than it.
    if (words.size() > kPvScriptMaxWords) {
      message = where + "the script passes its " + std::to_string(kPvScriptMaxWords) + " words";
      return false;
    }
  }
  return true;
}

std::string PvScriptBytes(const std::vector<int32_t>& words) {
  std::string bytes;
  bytes.reserve(words.size() * 4);
  for (int32_t word : words) {
    // Shifting an unsigned copy puts the low byte first whatever the host's byte order: 258
    // becomes 02 01 00 00, and -1 becomes four FF bytes.
    const uint32_t bits = static_cast<uint32_t>(word);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(bits >> shift & 0xFF));
  }
  return bytes;
}

}  // namespace koru2::discgen
