// Reads a program file (its header, sections and symbols) through an igFile,
// for diagnostics. Never written to IGB files: the class and both its fields
// are not persistent. The base class opens the file and reads byte ranges;
// igElfFile reads the ELF32 format. Results: 0 success, 1 failure; failures
// are printed on the standard-output channel.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/core/services/igStringRef.h"

namespace Gap::Core {

class igFile;
class igSymbolTable;

class igProgramFile : public igObject {
  IG_DECLARE_META(igProgramFile)

 public:
  // Closes a file still open, so that its tables are given back.
  void userRelease() override;

  // --- Virtual operations after igObject's, in table order ------------------
  // Forgets the name and lets the file go (without closing it).
  virtual void reset();
  // Opens the named file for binary reading through the platform's file
  // class; "Unable to open: %s\n" on failure.
  virtual int open(const char* name);
  // Closes the file and resets; 0.
  virtual int close();
  // Reads size bytes at offset into the buffer, allocating it in this
  // object's pool when it is null (the caller frees it). Only bytes the file
  // holds are read: a range past its end fails. On failure the file is
  // closed.
  virtual int readAt(uint32_t offset, uint32_t size, void*& buffer);
  virtual int loadSymbols();
  // Enters the symbols (with `functionsOnly`, the functions alone) with
  // readable names in the table, initialising it.
  virtual int fillSymbolTable(igSymbolTable* table, bool functionsOnly);
  // Makes a mangled name readable into out (at most outSize - 1 characters
  // and a zero).
  virtual int demangle(const char* name, char* out, int outSize);
  virtual void dumpHeader();
  virtual void dumpSectionHeaders();
  virtual void dumpSymbols();

  // The name for messages ("" for none).
  const char* nameText() const;

  // Reflected fields, in registration order.
  igStringRef _fileName;
  // The open file; not created with the program file.
  igFile* _file = nullptr;
};

static_assert(sizeof(igProgramFile) == 16, "header, name and file");

}  // namespace Gap::Core
