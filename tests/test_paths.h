// Where tests find the files checked in beside them. Object files are built
// with paths relative to the checkout (so that a build cache serves every
// clone), which leaves __FILE__ relative; tests resolve data through this.
#pragma once

#include <filesystem>

// The checkout's root joined with `relative` (e.g. "tests/engine/core/io/fixtures").
std::filesystem::path koru2SourcePath(const std::filesystem::path& relative);
