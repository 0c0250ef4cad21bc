/*
 * Expands commands.inc into the dispatch table; the code argument is dropped, so entry order alone
 * sets each opcode.
 */
#include "platform/ge/raster/machine.h"

namespace platform::ge {

const CommandInfo kCommands[256] = {
#define GE_COMMAND(code, name, handler) {#name, &Machine::handler},
#include "platform/ge/raster/commands.inc"
#undef GE_COMMAND
};

}  // namespace platform::ge
