/*
 * Turns code addresses into readable text with the help of the provider held by the core state.
 * Formatting an address takes two steps: symbolize fills in symbol, file, offset and line, then
 * formatLocation runs the format string over them. A failed lookup still leaves printable values,
 * so the text is made anyway and only the result tells of the failure. Captured stacks are always
 * empty here.
 */
#include "engine/core/services/igCallStackTracer.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igBoundedText.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igPrintfFormat.h"

namespace Gap::Core {

namespace {

// The modifier buffer is one byte larger than this, which leaves room for its zero byte.
constexpr int kLocationModifierSize = 254;
constexpr int kLocationPieceSize = 256;

// The text after the last "/" or backslash.
const char* baseName(const char* path) {
  const char* base = path;
  // "src/core/a.cpp" gives "a.cpp"; a path ending in a separator gives the empty text.
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  return base;
}

}  // namespace

IG_DEFINE_META(igCallStackTracer, igUnsignedIntListNoClean, .libraryGuard = &igCoreLibraryGuard)

igSymbolProvider* igCallStackTracer::getSymbolProvider() {
  igCoreState* state = igCoreState::getInstance();
  return state ? static_cast<igSymbolProvider*>(state->_callStackData) : nullptr;
}

const unsigned int* igCallStackTracer::capture(int, int) {
  // When the list cannot hold even one word, a shared constant 0 takes its place, so the caller
  // still gets a valid empty stack.
  if (setCount(1) != 0) {
    static const unsigned int kEmptyStack = 0;
    return &kEmptyStack;
  }
  unsigned int* words = static_cast<unsigned int*>(getData());
  words[0] = 0;
  return words;
}

bool igCallStackTracer::canSymbolize(unsigned int address, char* symbol, int symbolSize, int* offset, char* file,
                                     int fileSize, int* line) {
  igSymbolProvider* provider = getSymbolProvider();
  return provider && provider->accept(address, symbol, symbolSize, offset, file, fileSize, line);
}

int igCallStackTracer::formatAddress(unsigned int address, const char* format, char* out, int size) {
  char symbol[kSymbolSize];
  char file[kSymbolSize];
  int offset = 0;
  int line = 0;
  // The result is not tested before formatting: an unresolved 0x1234 comes out as "0x00001234+0x0"
  // in the default format.
  const int result = symbolize(address, symbol, kSymbolSize - 1, &offset, file, kSymbolSize - 1, &line);
  formatLocation(address, symbol, offset, file, line, format, out, size);
  return result;
}

int igCallStackTracer::symbolize(unsigned int address, char* symbol, int symbolSize, int* offset, char* file,
                                 int fileSize, int* line) {
  igSymbolProvider* provider = getSymbolProvider();
  if (provider && provider->accept(address, symbol, symbolSize, offset, file, fileSize, line)) {
    unsigned int start = 0;
    unsigned int unused = 0;
    int foundLine = 0;
    if (provider->lookup(address, symbol, symbolSize, &start, &unused, file, fileSize, &foundLine) == 0) {
      // An address of 0x1234 in a symbol that starts at 0x1200 gives offset 0x34.
      if (offset) *offset = static_cast<int>(address - start);
      if (line) *line = foundLine;
      return 0;
    }
  }
  // Reached when the provider is missing, refuses the address or fails to find it. All outputs are
  // set again, so nothing a failed lookup wrote to them remains.
  if (symbol && symbolSize > 0) igFormatUnsigned(symbol, symbolSize, nullptr, "0x%08x", address);
  if (offset) *offset = 0;
  igCopyText(file, fileSize, "");
  if (line) *line = 0;
  return 1;
}

// The location format language: commands read left to right, each command
// character optionally followed by a printf format between single quotes.
// a address, s symbol, o offset, f base name of the file, p the file as
// given, l line; a backslash before t, r or n a tab, carriage return or
// newline; a double quote starts literal text up to the next one; any other
// character stands for itself.
int igCallStackTracer::formatLocation(unsigned int address, const char* symbol, int offset, const char* file, int line,
                                      const char* format, char* out, int size) {
  // In the default format, symbol "update" with offset 16 gives "update+0x10": s and o are
  // commands, while "+" stands for itself.
  if (!format || !*format) format = kDefaultLocationFormat;
  if (out && size > 0) out[0] = '\0';
  igBoundedOutput output(out, size);
  if (!symbol) symbol = "";
  if (!file) file = "";
  char modifier[kLocationModifierSize + 1];
  char piece[kLocationPieceSize];
  for (const char* c = format; *c;) {
    const char command = *c++;
    const igFormatLiteral literal = igAppendFormatLiteral(command, c, output, piece, kLocationPieceSize - 1);
    if (literal == igFormatLiteral::kFormatEnd) break;
    if (literal == igFormatLiteral::kAppended) continue;
    const char* printf = nullptr;
    // For o'0x%x' the opening quote is skipped here and 0x%x is read as the modifier. Without a
    // quote printf stays null, and the format named in the command's case applies.
    if (*c == '\'') {
      ++c;
      igReadFormatText(c, '\'', modifier, kLocationModifierSize);
      printf = modifier;
    }
    // Cleared for each command because f and p write nothing for an empty file; the previous piece
    // would otherwise be appended again.
    piece[0] = '\0';
    switch (command) {
      case 'a':
        igFormatUnsigned(piece, kLocationPieceSize, printf, "0x%08x", address);
        break;
      case 's':
        igFormatText(piece, kLocationPieceSize, printf, "%s", symbol);
        break;
      case 'o':
        igFormatInt(piece, kLocationPieceSize, printf, "%d", offset);
        break;
      case 'f':
        if (*file) igFormatText(piece, kLocationPieceSize, printf, "%s", baseName(file));
        break;
      case 'p':
        if (*file) igFormatText(piece, kLocationPieceSize, printf, "%s", file);
        break;
      case 'l':
        igFormatInt(piece, kLocationPieceSize, printf, "%d", line);
        break;
      default:
        // The cast keeps characters from 0x80 up from becoming negative where char is signed.
        igFormatInt(piece, kLocationPieceSize, printf, "%c", static_cast<unsigned char>(command));
        break;
    }
    output.append(piece);
  }
  // A buffer of size 1 already got its zero byte at the start.
  if (out && size > 1) out[size - 1] = '\0';
  return 0;
}

void igCallStackTracer::prepare(void*) {}

void igCallStackTracer::finish(void*) {}

}  // namespace Gap::Core
