// The file system's start-up, once, from AppInit.
#pragma once

#include <cstdint>

// Sets the kit's error callback (one that does nothing), builds the file
// loader (File::CKruFile::Init: the kit, its power callback, the archives'
// bindings, the kit loader) and sets the audio component up over the disc's
// media folder. 1, or 0 when already done.
int32_t InitFileSystem();

// One step of the audio and file kit's server: every blocking wait runs it.
void PumpFileSystem();
