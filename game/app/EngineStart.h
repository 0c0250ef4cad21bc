// The engine core's start as the game makes it, shared by the program and
// the tools that must see the engine as the game sets it up.
#pragma once

// The game's memory settings (separate pools, the sizes of the five built-in
// pools), the standard-output echo off, the default settings text handed over,
// then igInitializeCore, which reads that text as "corvane.ini" and builds
// the configured pools. Answers whether the core and its main pool context
// stand.
bool startEngineCore();

// After the core starts: the resource manager takes its objects, data and
// temporaries from the game's main pool (User0), without its per-type pool
// assignments, and the current pool context's "Image" and "Vertex" slots
// name that pool too.
void bindGamePools();
