// The edit's attachment model (the singers' "extra model", file 2210),
// built in code: a halo of gold blocks floating above a singer's head, hung
// on the singer character's attachment node (the character's own frame: the
// feet at the origin, up +y, the head near y 1.6).
#pragma once

#include <string>
#include <vector>

#include "tools/discgen/igDiscStage.h"

namespace Gap::Sg::discgen {

inline constexpr int kAttachmentModelFile = 2210;
inline constexpr const char* kAttachmentModelName = "attach2210.igb";
// The halo: blocks on a circle of this radius, at this height.
inline constexpr int kAttachmentBlocks = 12;
inline constexpr float kAttachmentRadius = 0.3f;
inline constexpr float kAttachmentHeight = 1.95f;

// One scene whose root "attachment" holds the halo's blocks; empty when the
// writer fails.
std::string writeAttachmentModelBytes();
// The model as a disc file; false with a message when it cannot be made.
bool writeAttachmentModelFile(std::vector<DiscSceneFile>& files, std::string& message);

}  // namespace Gap::Sg::discgen
