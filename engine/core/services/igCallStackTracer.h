// Captures the chain of return addresses of the current call into its own
// word list (the last captured stack, ending with a 0 word) and turns code
// addresses into symbols for the event tracker. The list keeps its capacity.
// This platform walks no stacks: every captured stack is empty. Symbols come
// from the provider the core state keeps in `_callStackData` (none unless
// someone installs one); without it addresses format as hexadecimal.
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

// What the tracer asks of a symbol provider.
class igSymbolProvider {
 public:
  virtual ~igSymbolProvider() = default;
  // Whether the provider can look the address up.
  virtual bool accept(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                      int* line) = 0;
  // 0 when found: the symbol's name and start address, its file and line.
  virtual int lookup(unsigned int address, char* symbol, int symbolSize, unsigned int* start, unsigned int* unused,
                     char* file, int fileSize, int* line) = 0;
};

class igCallStackTracer : public igUnsignedIntListNoClean {
  IG_DECLARE_META(igCallStackTracer)

 public:
  // The symbol and file buffers formatAddress uses.
  static constexpr int kSymbolSize = 256;
  // The format used for an empty one: symbol, "+", offset in hexadecimal.
  static constexpr const char* kDefaultLocationFormat = "s+o'0x%x'";

  // The provider installed in the core state, or null.
  static igSymbolProvider* getSymbolProvider();

  // --- Virtual operations after igUnsignedIntListNoClean's -------------------
  // The captured stack (this list's words): here always the single word 0.
  virtual const unsigned int* capture(int maximumDepth, int skip);
  // True when a provider is installed and accepts the address.
  virtual bool canSymbolize(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                            int* line);
  // symbolize, then formatLocation; answers symbolize's result.
  virtual int formatAddress(unsigned int address, const char* format, char* out, int size);
  // 0 when the provider accepts and finds the address (offset from the
  // symbol's start); otherwise 1 with the symbol "0x%08x" of the address,
  // offset 0, empty file, line 0. Null outputs are skipped.
  virtual int symbolize(unsigned int address, char* symbol, int symbolSize, int* offset, char* file, int fileSize,
                        int* line);
  // Runs the location format language (see the .cpp) into out; answers 0.
  virtual int formatLocation(unsigned int address, const char* symbol, int offset, const char* file, int line,
                             const char* format, char* out, int size);
  // Nothing to prepare or finish on this platform.
  virtual void prepare(void* data);
  virtual void finish(void* data);
};

}  // namespace Gap::Core
