// The disc's check as the program starts: a disc that is missing, or whose
// archives cannot be bound, ends the run with a message before anything
// reads from it.
#pragma once

#include <string>

// Whether the disc can be read: a disc is in the drive (on this host, the
// folder behind "disc0:" exists) and the file loader has bound its three
// disc archives. Call after InitFileSystem. When not, GetDiscFault says
// what is wrong: the disc's folder, then each archive that is not bound
// (by its file name) with the reason, one per line.
bool CheckDisc();

// The message of the last CheckDisc that failed; empty before one.
const std::string& GetDiscFault();
