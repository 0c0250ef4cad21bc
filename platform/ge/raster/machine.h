// The executor's machine: list flow, the recorded command words and the matrices, and the
// handlers of the command table (commands.inc). Drawing is split by stage into vertex.cpp
// (fetch, transform, lighting), primitive.cpp (assembly, clipping, set-up), texture.cpp
// (sampling) and pixel.cpp (per-pixel tests and blending).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/ge/raster/executor.h"
#include "platform/ge/raster/memory_view.h"
#include "platform/ge/raster/pipeline.h"

namespace platform::ge {

class Machine;
using CommandHandler = void (*)(Machine&, uint32_t argument);

struct CommandInfo {
  const char* name;
  CommandHandler handler;
};

// The command table: name and handler of each of the 256 commands.
extern const CommandInfo kCommands[256];

class Machine {
 public:
  static constexpr int kCallDepth = 8;
  static constexpr uint32_t kDefaultWordLimit = 1u << 24;

  Machine();
  void reset();
  void begin(uint32_t address);
  ListResult run(uint32_t stall, const ListHooks& hooks);

  // Stops the list: reports `why` with the current word's address (once, unless quiet).
  void fault(const char* why);
  // Draw work (vertices, pixels) counts against the run's limit too, so that no list runs away.
  void chargeWork(uint32_t units);

  // A 28-bit address relative to the list's base and offset.
  uint32_t relativeAddress(uint32_t argument) const {
    return ((((regs[0x10] & 0x0F0000u) << 8) | (argument & 0xFFFFFFu)) + offsetAddress) & 0x0FFFFFFFu;
  }
  float float24(int command) const;
  // Rebuilds the pipeline from the command words when one changed.
  void preparePipeline();
  uint8_t* bufferRows(uint32_t address, int stride, int bytesPerPixel, int& rows) const;
  uint32_t arg(int command) const { return regs[command] & 0xFFFFFFu; }

  // --- command handlers (commands.inc) ---
  static void boneData(Machine& m, uint32_t argument);
  static void boneSelect(Machine& m, uint32_t argument);
  static void boundingBox(Machine& m, uint32_t argument);
  static void branch(Machine& m, uint32_t argument);
  static void call(Machine& m, uint32_t argument);
  static void clutLoad(Machine& m, uint32_t argument);
  static void end(Machine& m, uint32_t argument);
  static void finish(Machine& m, uint32_t argument);
  static void ignored(Machine& m, uint32_t argument);
  static void setIndexAddress(Machine& m, uint32_t argument);
  static void jump(Machine& m, uint32_t argument);
  static void nop(Machine& m, uint32_t argument);
  static void offset(Machine& m, uint32_t argument);
  static void origin(Machine& m, uint32_t argument);
  static void patch(Machine& m, uint32_t argument);
  static void primitive(Machine& m, uint32_t argument);
  static void projectionData(Machine& m, uint32_t argument);
  static void projectionSelect(Machine& m, uint32_t argument);
  static void ret(Machine& m, uint32_t argument);
  static void signal(Machine& m, uint32_t argument);
  static void state(Machine& m, uint32_t argument);
  static void textureMatrixData(Machine& m, uint32_t argument);
  static void textureMatrixSelect(Machine& m, uint32_t argument);
  static void transfer(Machine& m, uint32_t argument);
  static void unknown(Machine& m, uint32_t argument);
  static void setVertexAddress(Machine& m, uint32_t argument);
  static void viewData(Machine& m, uint32_t argument);
  static void viewSelect(Machine& m, uint32_t argument);
  static void worldData(Machine& m, uint32_t argument);
  static void worldSelect(Machine& m, uint32_t argument);

  // Configuration.
  MemoryView memory;
  FILE* trace = nullptr;
  bool quiet = false;
  uint32_t workLimit = kDefaultWordLimit;
  bool drawing = true;

  // The list being run.
  uint32_t pc = 0;
  uint32_t wordAddress = 0;  // the word being executed
  uint32_t offsetAddress = 0;
  uint32_t callStack[kCallDepth] = {};
  uint32_t callOffsets[kCallDepth] = {};
  int callDepth = 0;
  bool stopped = false;
  bool faulted = false;
  bool reported = false;
  uint32_t work = 0;
  const ListHooks* hooks = nullptr;

  // Render state: the last word of each command, and what the data commands upload.
  uint32_t regs[256] = {};
  uint32_t vertexAddress = 0;
  uint32_t indexAddress = 0;
  bool boxOutside = false;
  float bones[8][12] = {};
  float world[12] = {};
  float view[12] = {};
  float projection[16] = {};
  float textureMatrix[12] = {};
  int boneIndex = 0, worldIndex = 0, viewIndex = 0, projectionIndex = 0, textureMatrixIndex = 0;
  uint8_t clut[1024] = {};
  uint32_t clutVersion = 0;  // changes whenever the palette's bytes may have
  bool patchReported = false;

  // Derived drawing state, rebuilt before a draw when a state word changed.
  bool dirty = true;
  Pipeline pipeline;
  // Scratch of the primitive stage, kept to avoid allocating per draw.
  std::vector<uint32_t> indices;
  std::vector<ClipVertex> transformed;
  std::vector<int32_t> vertexSlots;
  std::vector<ScreenVertex> screenVertices;
  std::vector<uint8_t> vertexOutcodes;

 private:
  void step(uint32_t word);
  void traceWord(uint32_t word) const;
};

}  // namespace platform::ge
