// The readable text form of a room script and its assembler to the bytes
// the game reads from the script archive, and back.
//
// One row a line: a command's name (RoomScriptCommands.h) or its code as a
// number, then its operands separated by blanks, in the kinds its signature
// gives: whole numbers for the byte, 16-bit and 32-bit kinds (a 32-bit
// operand may be written 0xRRGGBB and up to 0xffffffff), decimals for the
// float kind. Two rows stand outside the table:
//   raw <code> <byte>...   a command of any code (-128 to 127) whose
//                          operand bytes are given one by one;
//   bytes <byte>...        bytes as they are, not a command (a file that is
//                          no script, or a tail that no command covers);
//   word <s32>...          32-bit little-endian words as they are.
// '#' starts a comment to the end of the line; blank lines are skipped.
//
// Disassembly writes named rows for commands whose length matches their
// code's operands (and whose floats are numbers), raw rows for other
// commands and a bytes row for a tail with a length below 1 or past the end:
// assembling its text gives the same bytes for any input.
#pragma once

#include <string>
#include <string_view>

namespace koru2::roomscript {

// Assembles `text` into `bytes`. False with "<file>:<line>: <reason>" in
// `message` for an unknown name, a wrong operand count, an operand that is
// not a number of its kind or does not fit, or a command longer than the
// 16-bit length takes.
bool AssembleRoomScript(std::string_view text, const std::string& fileName, std::string& bytes, std::string& message);

// The text form of `bytes`, a row a line.
std::string DisassembleRoomScript(std::string_view bytes);

}  // namespace koru2::roomscript
