/*
 * Compiles a pattern, searches text with it and remembers where the matches and their groups lie,
 * for reading back or for substitution. A pattern must be compiled before match can find anything;
 * match then fills four lists with start indices and lengths, from which the getters and
 * substitute work. The lists hold positions, not characters, so the caller passes the searched
 * text again to read a piece. A new search or a new pattern empties them first.
 */
#include "engine/core/services/igRegularExpression.h"

#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igRegex.h"

namespace Gap::Core {

namespace {

void appendIndex(igIntList* list, int value) {
  if (list) list->appendArraySized(1, &value, igIntList::kElementSize);
}

// Appends a match's start index and length relative to the text; -1 and -1
// for one that took no part or is empty.
void appendPosition(igIntList* starts, igIntList* lengths, const char* text, const char* start, const char* end) {
  // An empty match also counts as absent here, but both lists still get an entry, so they stay the
  // same length.
  const bool present = start && end && end > start;
  appendIndex(starts, present ? static_cast<int>(start - text) : -1);
  appendIndex(lengths, present ? static_cast<int>(end - start) : -1);
}

}  // namespace

// The compiled program belongs to its object: never written to a file,
// never shared by a copy, never dropped by a reset (it would be lost).
IG_FIELDS(igRegularExpression) = {
    IG_FIELD(igBoolMetaField, _global),
    IG_FIELD(igStringMetaField, _regularExpression),
    IG_FIELD(igRawRefMetaField, _internalRegularExpression)
        .transient()
        .reset(igMetaField::kResetNothing)
        .shallowCopy(igMetaField::kCopyNothing)
        .deepCopy(igMetaField::kCopyNothing),
    IG_FIELD(igObjectRefMetaField, _matchStartIndexList).constructed(),
    IG_FIELD(igObjectRefMetaField, _matchLengthList).constructed(),
    IG_FIELD(igObjectRefMetaField, _submatchStartIndexList).constructed(),
    IG_FIELD(igObjectRefMetaField, _submatchLengthList).constructed(),
};

// Compile and match errors show only as null or false results.
IG_DEFINE_META(igRegularExpression, igObject, .fields = &igRegularExpression::_fields,
               .initializer = &igRegexInstallIgnoreHandler, .libraryGuard = &igCoreLibraryGuard)

void igRegularExpression::userDestruct() {
  // The program is held by a raw pointer, so it is freed by hand, before the base class's
  // teardown.
  freeProgram();
  igObject::userDestruct();
}

void igRegularExpression::freeProgram() {
  if (_internalRegularExpression) igFree(_internalRegularExpression);
  _internalRegularExpression = nullptr;
}

// The old positions and program go first, whatever the new pattern is. A null pattern therefore
// just leaves the object without a program, and the answer is false.
bool igRegularExpression::setRegularExpression(const char* pattern) {
  clearMatches();
  freeProgram();
  if (pattern) _internalRegularExpression = igRegexCompile(pattern, getMemoryPool());
  return _internalRegularExpression != nullptr;
}

const char* igRegularExpression::match(const char* text) {
  clearMatches();
  igRegexProgram* program = _internalRegularExpression;
  if (!program || !text) return nullptr;
  const char* rest = text;
  // The executions of one search share one budget of steps.
  int stepsLeft = kMaxMatchSteps;
  for (;;) {
    // With _global set, null can also follow matches already recorded: it says that the last
    // search failed. The lists, not the result, tell what was found.
    if (!igRegexExecuteWithin(program, rest, &stepsLeft)) return nullptr;
    const char* end = recordMatch(text);
    if (!_global) return end;
    rest = end;
    // An empty match would be found again at the same place: the search goes
    // on one character further.
    if (end == program->start[0] && *rest != '\0') ++rest;
    // Nothing is searched at the end of the text. For example, "x*" on "ab" matches empty at 0 and
    // at 1, then stops with two entries of -1.
    if (*rest == '\0') return end;
  }
}

// The result of match is ignored because substitute goes by the lists: with no match recorded, the
// text is copied unchanged. Without _global only the first match is replaced.
int igRegularExpression::replace(char* out, const char* text, int size, const char* replacement) {
  match(text);
  return substitute(out, text, size, replacement);
}

// Leaves the four lists alone, so positions from an earlier match stay readable.
bool igRegularExpression::isMatch(const char* text) {
  return _internalRegularExpression && text && igRegexExecute(_internalRegularExpression, text) != 0;
}

// A missing list or an index out of range gives -1, the same as an absent match, which copyPiece
// turns into an empty string.
int igRegularExpression::entryOf(igIntList* list, int index) {
  if (!list || index < 0 || index >= list->getCount()) return -1;
  return static_cast<const int*>(list->getData())[index];
}

char* igRegularExpression::copyPiece(char* buffer, const char* text, int size, int start, int length) {
  if (!buffer || size <= 0) return buffer;
  int n = 0;
  if (text && start >= 0 && length > 0) {
    // Never past the end of the text given.
    const int available = static_cast<int>(strnlen(text, static_cast<std::size_t>(start) + length));
    // With the text "abcdef", start 4, length 5 and size 2, 6 characters are available, leaving 2;
    // size then cuts that to 1, and the buffer gets "e".
    n = available > start ? available - start : 0;
    if (n > length) n = length;
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text + start, static_cast<std::size_t>(n));
  }
  buffer[n] = '\0';
  return buffer;
}

char* igRegularExpression::getMatch(char* buffer, const char* text, int size, int matchIndex) {
  return copyPiece(buffer, text, size, entryOf(_matchStartIndexList, matchIndex),
                   entryOf(_matchLengthList, matchIndex));
}

char* igRegularExpression::getSubmatch(char* buffer, const char* text, int size, int matchIndex, int submatchIndex) {
  return copyPiece(buffer, text, size, getSubmatchStartIndex(matchIndex, submatchIndex),
                   getSubmatchLength(matchIndex, submatchIndex));
}

int igRegularExpression::getMatchCount() { return _matchStartIndexList ? _matchStartIndexList->getCount() : 0; }

int igRegularExpression::getSubmatchStartIndex(int matchIndex, int submatchIndex) {
  // The submatch index is checked on its own, since one too large would land in the entries of the
  // next match. Index 0 is the first group, not the whole match.
  if (matchIndex < 0 || submatchIndex < 0 || submatchIndex >= kSubmatches) return -1;
  return entryOf(_submatchStartIndexList, kSubmatches * matchIndex + submatchIndex);
}

int igRegularExpression::getSubmatchLength(int matchIndex, int submatchIndex) {
  if (matchIndex < 0 || submatchIndex < 0 || submatchIndex >= kSubmatches) return -1;
  return entryOf(_submatchLengthList, kSubmatches * matchIndex + submatchIndex);
}

void igRegularExpression::clearMatches() {
  for (igIntList* list : {_matchStartIndexList, _matchLengthList, _submatchStartIndexList, _submatchLengthList})
    if (list) list->setCount(0, igIntList::kElementSize);
}

// Adds one entry for the match and kSubmatches for its groups, absent ones included; the getters
// rely on that fixed stride. Offsets count from the whole text, not from where this search
// resumed.
const char* igRegularExpression::recordMatch(const char* text) {
  igRegexProgram* program = _internalRegularExpression;
  if (!program) return nullptr;
  appendPosition(_matchStartIndexList, _matchLengthList, text, program->start[0], program->end[0]);
  for (int k = 1; k <= kSubmatches; ++k)
    appendPosition(_submatchStartIndexList, _submatchLengthList, text, program->start[k], program->end[k]);
  return program->end[0];
}

// Copies the text with each recorded match replaced. With matches at 1 and 3 of length 1 in
// "a1b2", the replacement "<\0>" gives "a<1>b<2>". The result is the length written, which is
// shorter when the buffer fills up.
int igRegularExpression::substitute(char* out, const char* text, int size, const char* replacement) {
  if (!out || size <= 0) return 0;
  if (!text) text = "";
  if (!replacement) replacement = "";
  int written = 0;
  auto put = [&](const char* from, int n) {
    // One byte is kept back for the terminator; what does not fit is dropped silently.
    for (int i = 0; i < n && written < size - 1; ++i) out[written++] = from[i];
  };
  const int textLength = static_cast<int>(std::strlen(text));
  // The piece of the text at a recorded position; false for -1.
  auto piece = [&](int start, int length) {
    if (start < 0 || length <= 0 || start > textLength - length) return false;
    put(text + start, length);
    return true;
  };
  int position = 0;
  const int matches = getMatchCount();
  for (int m = 0; m < matches; ++m) {
    const int start = entryOf(_matchStartIndexList, m);
    const int length = entryOf(_matchLengthList, m);
    // Skips empty matches, stored as -1, and positions that overlap the previous one or do not fit
    // this text. Subtracting the length avoids overflow in start + length.
    if (start < position || length <= 0 || start > textLength - length) continue;
    put(text + position, start - position);
    for (const char* t = replacement; *t != '\0'; ++t) {
      if (*t != '\\') {
        put(t, 1);
        continue;
      }
      // A lone backslash at the end is dropped; leaving the loop here keeps its ++t from stepping
      // past the terminator.
      if (*++t == '\0') break;
      if (*t == '0')
        piece(start, length);
      else if (*t >= '1' && *t <= '9')
        piece(getSubmatchStartIndex(m, *t - '1'), getSubmatchLength(m, *t - '1'));
      else
        put(t, 1);
    }
    position = start + length;
  }
  put(text + position, textLength - position);
  out[written] = '\0';
  return written;
}

}  // namespace Gap::Core
