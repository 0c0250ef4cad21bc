// The engine's own small backtracking regular-expression compiler and
// matcher. A pattern compiles into one block (igRegexProgram followed by a
// byte-coded program of nodes) from a memory pool; executing the program on
// a text finds the leftmost match and the positions of its parenthesised
// subexpressions.
//
// Syntax (bytes, case-sensitive): alternatives "a|b"; pieces with the greedy
// repetitions "*", "+", "?"; atoms "(...)" (subexpressions 1 to 9), ".",
// "^" (start of the text), "$" (end of the text), bracket lists "[...]" and
// "[^...]" with ranges "x-y", "\c" for the character c, and literal runs.
//
// Errors go to one installable handler (igRegexSetErrorHandler); the
// operation then answers null or 0. The matcher is bounded: a match that
// nests more than kMaxMatchDepth levels deep fails, and so does one that
// takes more than its budget of steps (kMaxMatchSteps for one execution).
#pragma once

namespace Gap::Core {

class igMemoryPool;

struct igRegexProgram {
  static constexpr int kSubexpressions = 10;
  static constexpr unsigned char kMagic = 0x9C;

  // Set by each successful execution: entry 0 is the whole match, entries
  // 1 to 9 the subexpressions (null when one took no part).
  const char* start[kSubexpressions];
  const char* end[kSubexpressions];
  // The character every match starts with, or 0.
  char firstCharacter;
  // Set when the one top-level alternative starts with "^".
  char anchored;
  // A literal text every match contains, or null; its length.
  const char* mustHave;
  int mustHaveLength;
  // The magic byte, then the nodes.
  unsigned char program[1];
};

// Nesting levels of the matcher, and the steps of one execution, after
// which a match fails.
constexpr int kMaxMatchDepth = 3000;
constexpr int kMaxMatchSteps = 1000000;

using igRegexErrorHandler = void (*)(const char* message);

// The compiled program in one block from the pool (the default pool when
// null); null after reporting an error. Free it with igFree.
igRegexProgram* igRegexCompile(const char* pattern, igMemoryPool* pool);
// 1 when the program matches a part of the text, its positions stored in
// the program; 0 otherwise.
int igRegexExecute(igRegexProgram* program, const char* text);
// The same within a budget of steps that several executions share (a
// repeated search over one text): the steps taken are subtracted, and an
// execution that would go below 0 fails.
int igRegexExecuteWithin(igRegexProgram* program, const char* text, int* stepsLeft);

// Installs the handler of error messages (null: none).
void igRegexSetErrorHandler(igRegexErrorHandler handler);
// Passes the message to the handler; nothing without one.
void igRegexError(const char* message);
// A handler that discards every message.
void igRegexIgnoreError(const char* message);
void igRegexInstallIgnoreHandler();

}  // namespace Gap::Core
