// The file system's start-up, once, from AppInit.
#pragma once

#include <cstdint>

// Sets the kit's error callback (one that does nothing) and builds the file
// loader (File::CKruFile::Init: the kit, its power callback, the archives'
// bindings, the kit loader). 1, or 0 when already done.
int32_t InitFileSystem();
