#include "engine/core/services/igRegex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

namespace {

// A node: the opcode, the offset to the next node (high byte first; 0 for
// none; subtracted for kBack, added otherwise), then the operand of the
// literal and set nodes as a zero-terminated string.
enum RegexOpcode : unsigned char {
  kRegexEnd = 0,
  kRegexLineStart = 1,
  kRegexLineEnd = 2,
  kRegexAny = 3,
  kRegexAnyOf = 4,
  kRegexAnyBut = 5,
  kRegexBranch = 6,
  kRegexBack = 7,
  kRegexExactly = 8,
  kRegexNothing = 9,
  kRegexStar = 10,
  kRegexPlus = 11,
  // Open n is 20 + n, close n is 30 + n (n from 1 to 9).
  kRegexOpen = 20,
  kRegexClose = 30,
};

// What the compiler knows about a piece.
enum RegexPieceFlags : int {
  kRegexHasWidth = 1,      // never matches the empty text
  kRegexSimple = 2,        // one character wide: "*" and "+" become counted loops
  kRegexStartsRepeat = 4,  // starts with a piece repeated by "*" or "?"
};

constexpr int kRegexNodeHeader = 3;
constexpr int64_t kRegexMaxProgram = 32767;
constexpr const char* kRegexSpecials = "^$.[()|?+*\\";

igRegexErrorHandler gRegexErrorHandler = nullptr;

bool isRepetition(char c) { return c == '*' || c == '+' || c == '?'; }

unsigned char opcodeOf(const unsigned char* node) { return node[0]; }

const char* operandOf(const unsigned char* node) { return reinterpret_cast<const char*>(node + kRegexNodeHeader); }

// The node after this one, or null.
const unsigned char* nodeAfter(const unsigned char* node) {
  const int offset = (node[1] << 8) | node[2];
  if (offset == 0) return nullptr;
  return opcodeOf(node) == kRegexBack ? node - offset : node + offset;
}

unsigned char* nodeAfter(unsigned char* node) {
  return const_cast<unsigned char*>(nodeAfter(static_cast<const unsigned char*>(node)));
}

// Two passes over the pattern: the first only counts the program's bytes,
// the second emits the nodes into the program.
class RegexCompiler {
 public:
  RegexCompiler(const char* pattern, unsigned char* code) : _parse(pattern), _code(code) {}

  // The program's bytes (after a counting pass).
  int64_t size() const { return _size; }

  // The whole pattern: the magic byte and the top-level alternatives. Null
  // after an error.
  unsigned char* compile(int* flags) {
    emitByte(igRegexProgram::kMagic);
    return alternation(false, flags);
  }

 private:
  bool counting() const { return _code == nullptr; }

  static unsigned char* fail(const char* message) {
    igRegexError(message);
    return nullptr;
  }

  // While counting, nodes have no place: the stand-in answers for them.
  unsigned char* emitNode(unsigned char opcode) {
    if (counting()) {
      _size += kRegexNodeHeader;
      return &_standIn;
    }
    unsigned char* node = _code;
    node[0] = opcode;
    node[1] = 0;
    node[2] = 0;
    _code += kRegexNodeHeader;
    return node;
  }

  void emitByte(unsigned char byte) {
    if (counting())
      ++_size;
    else
      *_code++ = byte;
  }

  // Moves the operand (and everything emitted after it) up and puts a node
  // in its place.
  void insertBefore(unsigned char opcode, unsigned char* operand) {
    if (counting()) {
      _size += kRegexNodeHeader;
      return;
    }
    std::memmove(operand + kRegexNodeHeader, operand, static_cast<std::size_t>(_code - operand));
    _code += kRegexNodeHeader;
    operand[0] = opcode;
    operand[1] = 0;
    operand[2] = 0;
  }

  // Points the last node of the chain starting at `chain` to `target`.
  void linkTail(unsigned char* chain, unsigned char* target) {
    if (counting()) return;
    unsigned char* last = chain;
    for (unsigned char* after = nodeAfter(last); after; after = nodeAfter(last)) last = after;
    const std::ptrdiff_t offset = opcodeOf(last) == kRegexBack ? last - target : target - last;
    last[1] = static_cast<unsigned char>((offset >> 8) & 0xFF);
    last[2] = static_cast<unsigned char>(offset & 0xFF);
  }

  // linkTail on the operand of a branch node; nothing for other nodes.
  void linkOperandTail(unsigned char* node, unsigned char* target) {
    if (counting() || !node || opcodeOf(node) != kRegexBranch) return;
    linkTail(node + kRegexNodeHeader, target);
  }

  // Alternatives separated by "|", as a group ("(" already read) or the
  // whole pattern.
  unsigned char* alternation(bool group, int* flags) {
    *flags = kRegexHasWidth;
    unsigned char* head = nullptr;
    int number = 0;
    if (group) {
      if (_groups >= igRegexProgram::kSubexpressions) return fail("too many ()");
      number = _groups++;
      head = emitNode(static_cast<unsigned char>(kRegexOpen + number));
    }
    for (bool first = true;; first = false) {
      if (!first) ++_parse;  // the "|"
      int branchFlags = 0;
      unsigned char* alternative = branch(&branchFlags);
      if (!alternative) return nullptr;
      if (head)
        linkTail(head, alternative);
      else
        head = alternative;
      if (!(branchFlags & kRegexHasWidth)) *flags &= ~kRegexHasWidth;
      *flags |= branchFlags & kRegexStartsRepeat;
      if (*_parse != '|') break;
    }
    unsigned char* ender = emitNode(static_cast<unsigned char>(group ? kRegexClose + number : kRegexEnd));
    linkTail(head, ender);
    if (!counting())
      for (unsigned char* alternative = head; alternative; alternative = nodeAfter(alternative))
        linkOperandTail(alternative, ender);
    if (group) {
      if (*_parse != ')') return fail("unmatched ()");
      ++_parse;
    } else if (*_parse != '\0') {
      return fail(*_parse == ')' ? "unmatched ()" : "junk on end");
    }
    return head;
  }

  // One alternative: a branch node followed by its pieces (or by a nothing
  // node when it is empty).
  unsigned char* branch(int* flags) {
    *flags = 0;
    unsigned char* head = emitNode(kRegexBranch);
    unsigned char* chain = nullptr;
    while (*_parse != '\0' && *_parse != '|' && *_parse != ')') {
      int pieceFlags = 0;
      unsigned char* latest = piece(&pieceFlags);
      if (!latest) return nullptr;
      *flags |= pieceFlags & kRegexHasWidth;
      if (!chain)
        *flags |= pieceFlags & kRegexStartsRepeat;
      else
        linkTail(chain, latest);
      chain = latest;
    }
    if (!chain) emitNode(kRegexNothing);
    return head;
  }

  // An atom and its repetition. Single-character atoms repeat as counted
  // loops; the others as branch loops with a back node.
  unsigned char* piece(int* flags) {
    int atomFlags = 0;
    unsigned char* head = atom(&atomFlags);
    if (!head) return nullptr;
    const char op = *_parse;
    if (!isRepetition(op)) {
      *flags = atomFlags;
      return head;
    }
    if (!(atomFlags & kRegexHasWidth) && op != '?') return fail("*+ operand could be empty");
    *flags = op != '+' ? kRegexStartsRepeat : kRegexHasWidth;
    const bool simple = (atomFlags & kRegexSimple) != 0;
    if (op == '*' && simple) {
      insertBefore(kRegexStar, head);
    } else if (op == '*') {
      // x* becomes (x back-to-branch | nothing).
      insertBefore(kRegexBranch, head);
      linkOperandTail(head, emitNode(kRegexBack));
      linkOperandTail(head, head);
      linkTail(head, emitNode(kRegexBranch));
      linkTail(head, emitNode(kRegexNothing));
    } else if (op == '+' && simple) {
      insertBefore(kRegexPlus, head);
    } else if (op == '+') {
      // x+ becomes x (back-to-x | nothing).
      unsigned char* loop = emitNode(kRegexBranch);
      linkTail(head, loop);
      linkTail(emitNode(kRegexBack), head);
      linkTail(loop, emitNode(kRegexBranch));
      linkTail(head, emitNode(kRegexNothing));
    } else {
      // x? becomes (x | nothing).
      insertBefore(kRegexBranch, head);
      linkTail(head, emitNode(kRegexBranch));
      unsigned char* nothing = emitNode(kRegexNothing);
      linkTail(head, nothing);
      linkOperandTail(head, nothing);
    }
    ++_parse;
    if (isRepetition(*_parse)) return fail("nested *?+");
    return head;
  }

  // The characters of a bracket list ("[" and a leading "^" already read).
  bool bracketList() {
    if (*_parse == ']' || *_parse == '-') emitByte(static_cast<unsigned char>(*_parse++));
    while (*_parse != '\0' && *_parse != ']') {
      if (*_parse != '-') {
        emitByte(static_cast<unsigned char>(*_parse++));
        continue;
      }
      ++_parse;
      if (*_parse == ']' || *_parse == '\0') {
        emitByte('-');
        continue;
      }
      // The range from the character before the "-" (already in the set).
      int from = static_cast<unsigned char>(_parse[-2]) + 1;
      const int to = static_cast<unsigned char>(*_parse);
      if (from > to + 1) {
        fail("invalid [] range");
        return false;
      }
      for (; from <= to; ++from) emitByte(static_cast<unsigned char>(from));
      ++_parse;
    }
    emitByte('\0');
    if (*_parse != ']') {
      fail("unmatched []");
      return false;
    }
    ++_parse;
    return true;
  }

  unsigned char* atom(int* flags) {
    *flags = 0;
    const char c = *_parse++;
    switch (c) {
      case '^':
        return emitNode(kRegexLineStart);
      case '$':
        return emitNode(kRegexLineEnd);
      case '.':
        *flags |= kRegexHasWidth | kRegexSimple;
        return emitNode(kRegexAny);
      case '[': {
        const bool negated = *_parse == '^';
        if (negated) ++_parse;
        unsigned char* node = emitNode(negated ? kRegexAnyBut : kRegexAnyOf);
        if (!bracketList()) return nullptr;
        *flags |= kRegexHasWidth | kRegexSimple;
        return node;
      }
      case '(': {
        int groupFlags = 0;
        unsigned char* node = alternation(true, &groupFlags);
        if (!node) return nullptr;
        *flags |= groupFlags & (kRegexHasWidth | kRegexStartsRepeat);
        return node;
      }
      case '\0':
      case '|':
      case ')':
        --_parse;
        return fail("internal urp");
      case '?':
      case '+':
      case '*':
        return fail("?+* follows nothing");
      case '\\': {
        if (*_parse == '\0') return fail("trailing \\");
        unsigned char* node = emitNode(kRegexExactly);
        emitByte(static_cast<unsigned char>(*_parse++));
        emitByte('\0');
        *flags |= kRegexHasWidth | kRegexSimple;
        return node;
      }
      default: {
        --_parse;
        std::size_t length = std::strcspn(_parse, kRegexSpecials);
        if (length == 0) return fail("internal disaster");
        // A repetition applies to the run's last character only.
        if (length > 1 && isRepetition(_parse[length])) --length;
        *flags |= kRegexHasWidth;
        if (length == 1) *flags |= kRegexSimple;
        unsigned char* node = emitNode(kRegexExactly);
        for (; length > 0; --length) emitByte(static_cast<unsigned char>(*_parse++));
        emitByte('\0');
        return node;
      }
    }
  }

  const char* _parse;
  // Null while counting.
  unsigned char* _code;
  int64_t _size = 0;
  // The next subexpression number.
  int _groups = 1;
  unsigned char _standIn = 0;
};

// One execution: the input position, the start of the text, and the bounds.
class RegexMatcher {
 public:
  RegexMatcher(igRegexProgram* program, const char* text, int* stepsLeft)
      : _program(program), _text(text), _stepsLeft(stepsLeft) {}

  bool stopped() const { return _stopped; }

  // Matches from `position`; on success the whole match's positions are set.
  bool attempt(const char* position) {
    _input = position;
    for (int i = 0; i < igRegexProgram::kSubexpressions; ++i) {
      _program->start[i] = nullptr;
      _program->end[i] = nullptr;
    }
    if (!match(_program->program + 1)) return false;
    _program->start[0] = position;
    _program->end[0] = _input;
    return true;
  }

 private:
  // Ends the execution: every level then fails.
  bool stop(const char* message) {
    if (!_stopped) igRegexError(message);
    _stopped = true;
    return false;
  }

  bool step() { return --*_stepsLeft >= 0 || stop("match takes too many steps"); }

  bool match(const unsigned char* node) {
    if (_stopped) return false;
    if (_depth >= kMaxMatchDepth) return stop("match nests too deep");
    ++_depth;
    const bool matched = walk(node);
    --_depth;
    return matched;
  }

  // The run of repetitions of a one-character node from the input position;
  // the input is left after it. -1 for an operand that cannot repeat.
  int repeat(const unsigned char* node) {
    const char* scan = _input;
    const char* operand = operandOf(node);
    switch (opcodeOf(node)) {
      case kRegexAny:
        scan += std::strlen(scan);
        break;
      case kRegexExactly:
        while (*scan != '\0' && *scan == *operand) ++scan;
        break;
      case kRegexAnyOf:
        while (*scan != '\0' && std::strchr(operand, *scan)) ++scan;
        break;
      case kRegexAnyBut:
        while (*scan != '\0' && !std::strchr(operand, *scan)) ++scan;
        break;
      default:
        stop("internal foulup");
        return -1;
    }
    const int count = static_cast<int>(scan - _input);
    _input = scan;
    return count;
  }

  bool walk(const unsigned char* scan) {
    while (scan) {
      if (!step()) return false;
      const unsigned char* following = nodeAfter(scan);
      const unsigned char opcode = opcodeOf(scan);
      switch (opcode) {
        case kRegexLineStart:
          if (_input != _text) return false;
          break;
        case kRegexLineEnd:
          if (*_input != '\0') return false;
          break;
        case kRegexAny:
          if (*_input == '\0') return false;
          ++_input;
          break;
        case kRegexExactly: {
          const char* literal = operandOf(scan);
          const std::size_t length = std::strlen(literal);
          if (std::strncmp(literal, _input, length) != 0) return false;
          _input += length;
          break;
        }
        case kRegexAnyOf:
          if (*_input == '\0' || !std::strchr(operandOf(scan), *_input)) return false;
          ++_input;
          break;
        case kRegexAnyBut:
          if (*_input == '\0' || std::strchr(operandOf(scan), *_input)) return false;
          ++_input;
          break;
        case kRegexNothing:
        case kRegexBack:
          break;
        case kRegexBranch: {
          if (!following || opcodeOf(following) != kRegexBranch) {
            // One alternative: simply followed.
            following = scan + kRegexNodeHeader;
            break;
          }
          do {
            const char* saved = _input;
            if (match(scan + kRegexNodeHeader)) return true;
            if (_stopped) return false;
            _input = saved;
            scan = nodeAfter(scan);
          } while (scan && opcodeOf(scan) == kRegexBranch);
          return false;
        }
        case kRegexStar:
        case kRegexPlus: {
          // Only counts after which the next literal can follow are tried.
          const char nextCharacter = following && opcodeOf(following) == kRegexExactly ? *operandOf(following) : '\0';
          const int minimum = opcode == kRegexStar ? 0 : 1;
          const char* saved = _input;
          int count = repeat(scan + kRegexNodeHeader);
          for (; count >= minimum; --count) {
            _input = saved + count;
            if (nextCharacter == '\0' || *_input == nextCharacter) {
              if (match(following)) return true;
              if (_stopped) return false;
            }
            if (!step()) return false;
          }
          return false;
        }
        case kRegexEnd:
          return true;
        default: {
          if (opcode > kRegexOpen && opcode < kRegexOpen + igRegexProgram::kSubexpressions) {
            const char* saved = _input;
            if (!match(following)) return false;
            const char*& start = _program->start[opcode - kRegexOpen];
            if (!start) start = saved;
            return true;
          }
          if (opcode > kRegexClose && opcode < kRegexClose + igRegexProgram::kSubexpressions) {
            const char* saved = _input;
            if (!match(following)) return false;
            const char*& end = _program->end[opcode - kRegexClose];
            if (!end) end = saved;
            return true;
          }
          return stop("memory corruption");
        }
      }
      scan = following;
    }
    return stop("corrupted pointers");
  }

  igRegexProgram* _program;
  // The start of the text ("^" matches only there) and the input position.
  const char* _text;
  const char* _input = nullptr;
  int* _stepsLeft;
  int _depth = 0;
  bool _stopped = false;
};

// True when the text contains the program's must-have text.
bool containsMustHave(const igRegexProgram* program, const char* text) {
  for (const char* s = std::strchr(text, program->mustHave[0]); s; s = std::strchr(s + 1, program->mustHave[0]))
    if (std::strncmp(s, program->mustHave, static_cast<std::size_t>(program->mustHaveLength)) == 0) return true;
  return false;
}

}  // namespace

igRegexProgram* igRegexCompile(const char* pattern, igMemoryPool* pool) {
  if (!pattern) {
    igRegexError("NULL argument");
    return nullptr;
  }
  int flags = 0;
  RegexCompiler counter(pattern, nullptr);
  if (!counter.compile(&flags)) return nullptr;
  if (counter.size() >= kRegexMaxProgram) {
    igRegexError("regexp too big");
    return nullptr;
  }
  const unsigned int bytes = static_cast<unsigned int>(offsetof(igRegexProgram, program) + counter.size());
  auto* program = static_cast<igRegexProgram*>(pool ? pool->malloc(bytes) : igMalloc(bytes));
  if (!program) {
    igRegexError("out of space");
    return nullptr;
  }
  std::memset(program, 0, bytes);
  RegexCompiler emitter(pattern, program->program);
  if (!emitter.compile(&flags)) {
    igFree(program);
    return nullptr;
  }

  // With a single top-level alternative, what every match must start with
  // or contain lets execution skip positions.
  const unsigned char* scan = program->program + 1;
  const unsigned char* after = nodeAfter(scan);
  if (after && opcodeOf(after) == kRegexEnd) {
    scan += kRegexNodeHeader;
    if (opcodeOf(scan) == kRegexExactly)
      program->firstCharacter = *operandOf(scan);
    else if (opcodeOf(scan) == kRegexLineStart)
      program->anchored = 1;
    if (flags & kRegexStartsRepeat) {
      for (; scan; scan = nodeAfter(scan)) {
        if (opcodeOf(scan) != kRegexExactly) continue;
        const int length = static_cast<int>(std::strlen(operandOf(scan)));
        if (length >= program->mustHaveLength) {
          program->mustHave = operandOf(scan);
          program->mustHaveLength = length;
        }
      }
    }
  }
  return program;
}

int igRegexExecute(igRegexProgram* program, const char* text) {
  int stepsLeft = kMaxMatchSteps;
  return igRegexExecuteWithin(program, text, &stepsLeft);
}

int igRegexExecuteWithin(igRegexProgram* program, const char* text, int* stepsLeft) {
  if (!program || !text || !stepsLeft) {
    igRegexError("NULL parameter");
    return 0;
  }
  if (program->program[0] != igRegexProgram::kMagic) {
    igRegexError("corrupted program");
    return 0;
  }
  if (program->mustHave && !containsMustHave(program, text)) return 0;
  RegexMatcher matcher(program, text, stepsLeft);
  if (program->anchored) return matcher.attempt(text) ? 1 : 0;
  if (program->firstCharacter != '\0') {
    for (const char* s = std::strchr(text, program->firstCharacter); s;
         s = std::strchr(s + 1, program->firstCharacter)) {
      if (matcher.attempt(s)) return 1;
      if (matcher.stopped()) return 0;
    }
    return 0;
  }
  // Every position, the terminating zero included (the empty text at the
  // end can match).
  const char* s = text;
  do {
    if (matcher.attempt(s)) return 1;
    if (matcher.stopped()) return 0;
  } while (*s++ != '\0');
  return 0;
}

void igRegexSetErrorHandler(igRegexErrorHandler handler) { gRegexErrorHandler = handler; }

void igRegexError(const char* message) {
  if (gRegexErrorHandler) gRegexErrorHandler(message);
}

void igRegexIgnoreError(const char*) {}

void igRegexInstallIgnoreHandler() { igRegexSetErrorHandler(&igRegexIgnoreError); }

}  // namespace Gap::Core
