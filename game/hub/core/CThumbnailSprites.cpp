#include "game/hub/core/CThumbnailSprites.h"

#include "game/ui/CSpriteManager.h"

namespace MyRoom {

namespace {

constexpr int32_t kAnchorCentre = 1;

}  // namespace

// Id, set slot, frame, x, y, depth.
const HubSpriteRow kHubSprites[kHubSpriteCount] = {
    {0, 0, 4, 288, 45, 0.6f},    // plain panel
    {1, 0, 0, 288, 45, 0.6f},    // picture panel
    {2, 1, 0, 312, 59, 0.004f},  // highlight, frame style 0
    {3, 0, 1, 296, 41, 0.08f},   // picture frame, frame style 0
    {4, 1, 1, 344, 59, 0.004f},  // highlight, frame style 1
    {5, 0, 2, 329, 41, 0.08f},   // picture frame, frame style 1
    {6, 1, 2, 336, 41, 0.002f},  // play-condition marks 0 to 5, then none
    {7, 1, 3, 336, 41, 0.002f},    {8, 1, 4, 336, 41, 0.002f},
    {9, 1, 5, 336, 41, 0.002f},    {10, 1, 6, 336, 41, 0.002f},
    {11, 1, 7, 336, 41, 0.002f},   {12, 1, 8, 336, 41, 0.002f},
    {13, 0, 3, 314, 60, 0.002f},  // cleared mark
    {14, 0, 17, 0, 0, 0.002f},    // further song marks
    {15, 0, 18, 0, 0, 0.002f},     {16, 0, 19, 0, 0, 0.002f},
    {17, 0, 20, 0, 0, 0.002f},     {18, 0, 21, 0, 0, 0.002f},
    {19, 0, 22, 0, 0, 0.002f},     {20, 0, 23, 0, 0, 0.002f},
    {21, 0, 24, 0, 0, 0.002f},     {22, 0, 25, 0, 0, 0.002f},
    {23, 0, 5, 0, 0, 0.006f},  // selector mark 1: base, highlight, flash, top
    {24, 0, 15, 0, 0, 0.005f},     {25, 0, 16, 0, 0, 0.004f},
    {26, 0, 6, 0, 0, 0.003f},      {27, 0, 7, 0, 0, 0.006f},  // selector mark 2
    {28, 0, 15, 0, 0, 0.005f},     {29, 0, 16, 0, 0, 0.004f},
    {30, 0, 8, 0, 0, 0.003f},      {31, 0, 9, 0, 0, 0.006f},  // selector mark 3
    {32, 0, 15, 0, 0, 0.005f},     {33, 0, 16, 0, 0, 0.004f},
    {34, 0, 10, 0, 0, 0.003f},     {35, 0, 11, 0, 0, 0.006f},  // selector mark 4
    {36, 0, 15, 0, 0, 0.005f},     {37, 0, 16, 0, 0, 0.004f},
    {38, 0, 12, 0, 0, 0.003f},     {39, 0, 13, 351, 211, 0.006f},  // badge
    {40, 0, 15, 351, 211, 0.005f}, {41, 0, 16, 351, 211, 0.004f},
    {42, 0, 14, 351, 211, 0.003f}, {43, 1, 9, 412, 196, 0.005f},  // first singer dressed
    {44, 1, 10, 412, 196, 0.004f},                                // second singer dressed
    {45, 1, 11, 395, 241, 0.003f},                                // module mark
    {46, 1, 12, 285, 64, 0.005f},                                 // singers panel
    {47, 1, 13, 0, 0, 0.002f},                                    // singer faces 0 to 8
    {48, 1, 14, 0, 0, 0.002f},     {49, 1, 15, 0, 0, 0.002f},
    {50, 1, 16, 0, 0, 0.002f},     {51, 1, 17, 0, 0, 0.002f},
    {52, 1, 18, 0, 0, 0.002f},     {53, 1, 19, 0, 0, 0.002f},
    {54, 1, 20, 0, 0, 0.002f},     {55, 1, 21, 0, 0, 0.002f},
};

void CreateHubSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (const HubSpriteRow& row : kHubSprites) {
    sprites.CreateSprite(kHubSpriteGroup, row.setSlot, row.id, row.frame, kAnchorCentre, row.x, row.y, row.depth);
    sprites.SetVisible(kHubSpriteGroup, row.id, 0);
  }
}

void DeleteHubSprites() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  for (const HubSpriteRow& row : kHubSprites) sprites.DeleteSprite(kHubSpriteGroup, row.id);
  for (int32_t slot = 0; slot < 2; ++slot) sprites.FreeSpriteSet(kHubSpriteGroup, slot);
}

}  // namespace MyRoom
