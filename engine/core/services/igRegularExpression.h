// A compiled regular expression (igRegex.h gives the syntax) that matches
// texts once or repeatedly, records the positions of every match and of its
// subexpressions 1 to 9, copies matches out and substitutes a template for
// every match. Compile and match errors are ignored: they show as null or
// false results.
//
// Positions are recorded as indices into the matched text; a match or
// subexpression that took no part, or that is empty, is recorded as start
// -1 and length -1. Submatch k (0 to 8) of match m is entry 9m + k of the
// submatch lists and describes subexpression k + 1.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igIntList;
struct igRegexProgram;

class igRegularExpression : public igObject {
  IG_DECLARE_META(igRegularExpression)

 public:
  static constexpr int kSubmatches = 9;

  // Frees the compiled program.
  void userDestruct() override;

  // --- Virtual operations after igObject's ---------------------------------
  // Clears the matches and compiles the pattern in the object's pool (the
  // pattern setting `_regularExpression` is left as it is). False, with no
  // program, when the pattern is null or does not compile.
  virtual bool setRegularExpression(const char* pattern);
  // Clears the matches and matches the text, recording each match. With
  // `_global`, matching goes on from the end of each match (one character
  // further after an empty match) while the rest of the text is not empty.
  // Answers the end of the last match when the rest of the text was empty
  // or `_global` is off; null when there is no program or the last try
  // failed. The tries of one call share one budget of matcher steps.
  virtual const char* match(const char* text);
  // match, then substitute; answers the characters written.
  virtual int replace(char* out, const char* text, int size, const char* replacement);
  // True when there is a program and it matches somewhere in the text;
  // records nothing.
  virtual bool isMatch(const char* text);
  // Copies the text of the match (at most size - 1 characters, then a zero)
  // into the buffer and answers it; a match recorded as -1, or an index
  // outside the matches, gives the empty text.
  virtual char* getMatch(char* buffer, const char* text, int size, int matchIndex);
  // The same for submatch `submatchIndex` (0 to 8) of the match.
  virtual char* getSubmatch(char* buffer, const char* text, int size, int matchIndex, int submatchIndex);
  virtual int getMatchCount();
  // Entries of the submatch lists; -1 outside them.
  virtual int getSubmatchStartIndex(int matchIndex, int submatchIndex);
  virtual int getSubmatchLength(int matchIndex, int submatchIndex);
  virtual void clearMatches();
  // Appends the positions of the program's last match, relative to `text`;
  // answers the end of the whole match.
  virtual const char* recordMatch(const char* text);
  // Writes the text with every recorded match replaced by the template (at
  // most size - 1 characters, then a zero). In the template "\0" inserts the
  // whole match, "\1" to "\9" subexpressions 1 to 9 (nothing for one
  // recorded as -1) and "\c" any other character c. A match recorded as -1
  // (empty) replaces nothing. Answers the characters written.
  virtual int substitute(char* out, const char* text, int size, const char* replacement);

  // Reflected fields, in registration order.
  bool _global;
  igStringRef _regularExpression;
  igRegexProgram* _internalRegularExpression;
  igIntList* _matchStartIndexList;
  igIntList* _matchLengthList;
  igIntList* _submatchStartIndexList;
  igIntList* _submatchLengthList;

 private:
  void freeProgram();
  // Entry `index` of a list; -1 outside it.
  static int entryOf(igIntList* list, int index);
  // Copies `length` characters of the text from `start` (none for -1).
  static char* copyPiece(char* buffer, const char* text, int size, int start, int length);
};

static_assert(sizeof(igRegularExpression) == 36, "header and seven fields");

}  // namespace Gap::Core
