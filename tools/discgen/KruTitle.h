// The title's and the new game's files on the generated disc, all in the
// data archive: the four backgrounds' models and stages 47 to 58 and the
// demo model 119 (KruTitleScenes.h), and the sprite sets 43 (the title's
// mark, prompts and menu items), 45 (the picture behind the install
// windows), 110 and 112 (the new game's pictures) from
// data/title/set<number>_*.txt. The sound banks 46 and 120 and the title's
// stream 56 are rows of data/sounds.tsv; the opening movie is the disc's
// (KruMovieWriter.h).
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/KruHub.h"

namespace koru2::discgen {

// Every title and new-game content from `dataDir`; false with a message
// when one cannot be made. Needs the engine core and the graphics library
// started.
bool WriteTitleContents(const std::string& dataDir, std::vector<HubContent>& out, std::string& message);

}  // namespace koru2::discgen
