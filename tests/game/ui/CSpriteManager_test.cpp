// The sprite manager on the console context: sets loaded from bytes and
// freed, sprites created, addressed and deleted, the per-frame update, the
// arrays' data and the fade.
#include "game/ui/CSpriteManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/gfx/geometry/igVertexData.h"
#include "engine/math/igMathLists.h"
#include "game/ui/SpriteDrawValues.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tests/game/ui/TinySpriteSet.h"

namespace ui {
namespace {

using ui_test::kTinyPng;
using ui_test::kTinyText;

class SpriteManagerTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  void SetUp() override {
    PSPContextFixture::SetUp();
    manager.Init(context);
  }
  // The manager lets go of what it made on the context before the fixture takes the context down.
  void TearDown() override {
    manager.Shutdown();
    PSPContextFixture::TearDown();
  }

  // The defaults describe a good set, so a test passes only the input it wants to spoil. The
  // result is the index of the record taken, or -1 when the load is refused.
  int32_t Load(int32_t group, int32_t slot, const std::string& text = kTinyText, const uint8_t* png = kTinyPng,
               size_t pngSize = sizeof kTinyPng) {
    return manager.LoadSpriteSetFromData(group, slot, reinterpret_cast<const uint8_t*>(text.data()), text.size(), png,
                                         pngSize);
  }
  int SpriteAttrCount() const { return manager.GetSpriteAttrSet()->_attributes->getCount(); }
  // Adds up the records' own flags, as a check on the counter behind GetSetRecordsInUse.
  int SetRecordsMarkedInUse() const {
    int n = 0;
    for (int i = 0; i < kSpriteSetRecordCount; ++i) n += manager.GetSetRecord(i).inUse;
    return n;
  }

  CSpriteManager manager;
};

// On a fresh manager the first load takes record 0, so the load's result, the slot map and
// GetSetRecord all have to agree on that index. The neighbouring group's slot stays free, which
// shows that the map is kept per group.
TEST_F(SpriteManagerTest, ALoadedSetHoldsItsFramesAndAnUploadedTexture) {
  ASSERT_EQ(Load(3, 5), 0);
  EXPECT_EQ(manager.GetSetSlot(3, 5), 0);
  EXPECT_EQ(manager.GetSetSlot(4, 5), kFreeSetSlot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), 1);
  const SpriteSetRecord& set = manager.GetSetRecord(0);
  EXPECT_STREQ(set.name, "sprite/tiny.png");
  EXPECT_EQ(set.inUse, 1);
  EXPECT_EQ(set.frameCount, 2);
  EXPECT_EQ(set.frames[1].x, 2);
  EXPECT_EQ(set.textureWidth, 4);
  ASSERT_NE(set.image.get(), nullptr);
  EXPECT_EQ(set.image->_px, 4);
  ASSERT_NE(set.textureAttr.get(), nullptr);
  EXPECT_GE(set.textureAttr->_texId, 0);
  EXPECT_EQ(set.textureAttr->_magFilter, Gap::Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(SpriteAttrCount(), 1);
}

// Refused loads keep no record, count nothing and leave the slot free.
TEST_F(SpriteManagerTest, RefusedLoadsKeepNoRecord) {
  ASSERT_EQ(Load(0, 0), 0);
  // The texts fail in turn on a count of 65 frames, a last frame line without a line end, an
  // overlong name and no content at all. The name has 57 characters; with the "sprite/" put before
  // it that makes 64, before any terminator.
  const std::string badTexts[] = {"tiny.png\r\n4 x 2\r\n65\r\n", "tiny.png\r\n4 x 2\r\n1\r\nred 0 0 2 2",
                                  std::string(57, 'n') + "\r\n4 x 2\r\n0\r\n", ""};
  for (const std::string& text : badTexts) {
    EXPECT_EQ(Load(0, 1, text), -1) << text;
    EXPECT_EQ(manager.GetSetSlot(0, 1), kFreeSetSlot);
  }
  // No texture bytes at all refuse the load, unlike bytes that cannot be decoded, which give a set
  // without a picture.
  EXPECT_EQ(Load(0, 1, kTinyText, nullptr, 0), -1);
  // Loading from data answers -1 at once on a taken slot, whereas LoadSpriteSet keeps answering 0
  // until the slot is free.
  EXPECT_EQ(Load(0, 0), -1) << "the slot is taken";
  EXPECT_EQ(Load(-1, 0), -1);
  EXPECT_EQ(Load(kSpriteGroupCount, 0), -1);
  EXPECT_EQ(Load(0, kSetSlotCount), -1);
  EXPECT_EQ(manager.GetSetRecordsInUse(), 1);
  EXPECT_EQ(SetRecordsMarkedInUse(), 1);
  // Index 1 comes straight after the one good load, so none of the refusals in between used up a
  // record.
  EXPECT_EQ(Load(0, 1), 1) << "the next free record";
}

TEST_F(SpriteManagerTest, TheSixtyFifthSetIsRefused) {
  // Spreading the sets over the groups gives every load a slot of its own, so the refusal below
  // can only come from the lack of a free record.
  for (int32_t i = 0; i < kSpriteSetRecordCount; ++i) ASSERT_EQ(Load(i % kSpriteGroupCount, i / kSpriteGroupCount), i);
  EXPECT_EQ(Load(19, 63), -1);
  EXPECT_EQ(manager.GetSetSlot(19, 63), kFreeSetSlot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), kSpriteSetRecordCount);
  // Group 1, slot 0 holds record 1, and that is the index the next load must get.
  manager.FreeSpriteSet(1, 0);
  EXPECT_EQ(Load(19, 63), 1);
}

TEST_F(SpriteManagerTest, AnUndecodableTextureLeavesTheSetWithoutAPicture) {
  const uint8_t notAPicture[] = {1, 2, 3, 4};
  ASSERT_EQ(Load(0, 0, kTinyText, notAPicture, sizeof notAPicture), 0);
  EXPECT_EQ(manager.GetSetRecord(0).image.get(), nullptr);
  EXPECT_EQ(manager.GetSetRecord(0).textureAttr.get(), nullptr);
  EXPECT_EQ(SpriteAttrCount(), 0);
  // Freeing has to cope with a set that never had a texture attribute to remove.
  manager.FreeSpriteSet(0, 0);
  EXPECT_EQ(manager.GetSetRecordsInUse(), 0);
}

TEST_F(SpriteManagerTest, FreeingASetClearsItsRecordOnceAndOnlyOnce) {
  ASSERT_EQ(Load(2, 7), 0);
  ASSERT_EQ(Load(2, 8), 1);
  manager.FreeSpriteSet(2, 7);
  EXPECT_EQ(manager.GetSetSlot(2, 7), kFreeSetSlot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), 1);
  EXPECT_EQ(SpriteAttrCount(), 1);
  // The records live in the manager and are wiped in place, so record 0 can still be read after
  // its set is freed. Record 1 keeps its attribute, hence the count of 1 above.
  const SpriteSetRecord& set = manager.GetSetRecord(0);
  EXPECT_EQ(set.inUse, 0);
  EXPECT_EQ(set.frameCount, 0);
  EXPECT_EQ(set.name[0], 0);
  EXPECT_EQ(set.textureAttr.get(), nullptr);
  // A slot already freed, one never loaded, a negative group and slot 64 are all ignored; a second
  // decrement for any of them would bring the count below the one set still loaded.
  for (auto [group, slot] : {std::pair{2, 7}, {2, 9}, {-1, 0}, {0, 64}}) manager.FreeSpriteSet(group, slot);
  EXPECT_EQ(manager.GetSetRecordsInUse(), 1);
}

// A sprite picks up its set when it is created, from the slot in its own group. Group 2 has
// nothing in slot 4, so its sprite is still created and counted, but it has no set and a frame
// width of 0. Frame 1 of the tiny set is 2 x 2, which gives the sizes expected for group 1.
TEST_F(SpriteManagerTest, ASpriteTakesTheLowestFreeRecordAndTheSetOfItsSlot) {
  ASSERT_EQ(Load(1, 4), 0);
  EXPECT_EQ(manager.CreateSprite(1, 4, 10, 1, kAnchorTopLeft, 5.0f, 6.0f, 2.0f), 0);
  EXPECT_EQ(manager.CreateSprite(2, 4, 10, 0, kAnchorCentre, 0, 0, 1.0f), 1) << "same id, other group";
  EXPECT_EQ(manager.GetSpritesInUse(), 2);
  EXPECT_EQ(manager.GetSpriteIndex(1, 10), 0);
  EXPECT_EQ(manager.GetRecord(0).set, 0);
  EXPECT_EQ(manager.GetRecord(1).set, kFreeSetSlot);
  EXPECT_FLOAT_EQ(manager.GetFrameWidth(1, 10), 2.0f);
  EXPECT_FLOAT_EQ(manager.GetFrameHeight(1, 10), 2.0f);
  EXPECT_FLOAT_EQ(manager.GetFrameWidth(2, 10), 0.0f);
  manager.DeleteSprite(1, 10);
  EXPECT_EQ(manager.GetSpriteIndex(1, 10), -1);
  EXPECT_EQ(manager.GetRecord(0).used, 0);
  // Record 0 is taken again although record 1 is in use: the search starts from the lowest index
  // each time.
  EXPECT_EQ(manager.CreateSprite(1, 4, 11, 0, kAnchorCentre, 0, 0, 1.0f), 0);
}

// A used id, a full pool or an id outside the map claims nothing.
TEST_F(SpriteManagerTest, CreatingOnAUsedIdOrWithNoRecordFreeAnswersMinusOne) {
  ASSERT_EQ(manager.CreateSprite(0, 0, 5, 0, kAnchorCentre, 0, 0, 1.0f), 0);
  EXPECT_EQ(manager.CreateSprite(0, 0, 5, 0, kAnchorCentre, 0, 0, 1.0f), -1);
  EXPECT_EQ(manager.CreateSprite(0, 0, -1, 0, kAnchorCentre, 0, 0, 1.0f), -1);
  EXPECT_EQ(manager.CreateSprite(0, 0, kSpriteRecordCount, 0, kAnchorCentre, 0, 0, 1.0f), -1);
  EXPECT_EQ(manager.CreateSprite(kSpriteGroupCount, 0, 0, 0, kAnchorCentre, 0, 0, 1.0f), -1);
  EXPECT_EQ(manager.GetSpritesInUse(), 1);
  EXPECT_EQ(manager.GetRecord(1).used, 0);
  for (int32_t id = 0; id < kSpriteRecordCount; ++id) {
    // Ids are split between groups 0 and 7 because each group has its own id map, while the
    // records are one shared pool. Id 5 is left out, being taken already, so the loop adds one
    // sprite fewer than the pool holds and the total comes to exactly full. Record 0 is in use, so
    // every new index is at least 1.
    if (id != 5) { ASSERT_GE(manager.CreateSprite(id % 2 ? 7 : 0, 0, id, 0, kAnchorCentre, 0, 0, 1.0f), 1); }
  }
  EXPECT_EQ(manager.GetSpritesInUse(), kSpriteRecordCount);
  // Group 8 and id 0 are both valid and unused, so only the full pool can cause this -1.
  EXPECT_EQ(manager.CreateSprite(8, 0, 0, 0, kAnchorCentre, 0, 0, 1.0f), -1);
  EXPECT_EQ(manager.GetSpriteIndex(8, 0), -1);
  EXPECT_EQ(manager.GetSpritesInUse(), kSpriteRecordCount);
}

TEST_F(SpriteManagerTest, CallsOnAFreeIdChangeNothing) {
  ASSERT_EQ(manager.CreateSprite(0, 0, 1, 0, kAnchorCentre, 3, 4, 1.0f), 0);
  // The whole record is compared byte by byte, so a stray write by any of the calls below is
  // caught, whichever field it hits.
  SpriteRecord before{};
  manager.GetSpriteRecord(0, 1, before);
  manager.SetVisible(0, 2, 0);
  manager.SetPosition(0, 2, 9, 9);
  manager.SetColor(0, 2, 1, 2, 3, 4);
  manager.StartMoveTween(0, 2, 1.0f, 9, 9);
  manager.SetBlink(0, 2, 1.0f);
  manager.DeleteSprite(0, 2);
  SpriteRecord after{};
  manager.GetSpriteRecord(0, 1, after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(manager.GetSpritesInUse(), 1);
  SpriteRecord none{};
  // The flag starts at a value other than 0, so that a call which left the output untouched would
  // fail the check.
  none.used = 7;
  manager.GetSpriteRecord(0, 2, none);
  EXPECT_EQ(none.used, 0);
  EXPECT_EQ(manager.GetAlpha(0, 2), 0);
  EXPECT_EQ(manager.IsVisible(0, 2), 0);
}

TEST_F(SpriteManagerTest, SettersAndTweenStarters) {
  ASSERT_EQ(manager.CreateSprite(4, 0, 0, 0, kAnchorCentre, 10, 20, 1.0f), 0);
  manager.StartMoveTween(4, 0, 1.0f, 30, 40);
  EXPECT_EQ(manager.IsMoveTweening(4, 0), 1);
  EXPECT_EQ(manager.IsTweening(4, 0), 1);
  // Setting the position directly cancels a running move, which would otherwise overwrite it on
  // the next update.
  manager.SetPosition(4, 0, 1, 2);
  EXPECT_EQ(manager.IsMoveTweening(4, 0), 0);
  // A duration of zero applies the target at once, without a Tick and without dividing by the
  // duration; the scale starters below do the same.
  manager.StartMoveTween(4, 0, 0.0f, 7, 8);
  EXPECT_FLOAT_EQ(manager.GetPositionX(4, 0), 7);
  EXPECT_FLOAT_EQ(manager.GetPositionY(4, 0), 8);
  manager.SetScaleTween(4, 0, 0.0f, 2.5f);
  manager.StartScaleXYTween(4, 0, 0.0f, 3.0f, 4.0f);
  EXPECT_FLOAT_EQ(manager.GetRecord(0).scale, 2.5f);
  EXPECT_FLOAT_EQ(manager.GetRecord(0).scaleY, 4.0f);
  manager.SetScaleTween(4, 0, 1.0f, 5.0f);
  // Unlike SetPosition, SetScale does not stop the tween of its own property.
  manager.SetScale(4, 0, 1.0f);
  EXPECT_EQ(manager.GetRecord(0).scaleTween.active, 1) << "a running scale tween keeps running";
  manager.SetVisible(4, 0, 0);
  // Only SetColor makes a hidden sprite visible; the NoShow form changes the colour and leaves the
  // flag alone.
  manager.SetColorNoShow(4, 0, 1, 2, 3, 4);
  EXPECT_EQ(manager.IsVisible(4, 0), 0);
  manager.SetColor(4, 0, 1, 2, 3, 4);
  EXPECT_EQ(manager.IsVisible(4, 0), 1);
  EXPECT_EQ(manager.GetAlpha(4, 0), 4);
  manager.StartColorTween(4, 0, 200, 2, 3, 4, 1.0f);
  EXPECT_EQ(manager.IsColorTweening(4, 0), 1);
  manager.StopColorTween(4, 0);
  EXPECT_EQ(manager.IsColorTweening(4, 0), 0);
  manager.SetBlink(4, 0, 2.0f);
  manager.StopBlink(4, 0);
  EXPECT_EQ(manager.GetRecord(0).blink, 0);
  SpriteRecord copy{};
  manager.GetSpriteRecord(4, 0, copy);
  // Writing a whole record back carries its tween state with it, so an animation can be started
  // this way too.
  copy.rotationTween = {1, 1.0f, 0.0f, 0.0f, 90.0f};
  manager.SetSpriteRecord(4, 0, copy);
  EXPECT_EQ(manager.GetRecord(0).rotationTween.active, 1);
}

TEST_F(SpriteManagerTest, APausedFrameChangesNothing) {
  ASSERT_EQ(manager.CreateSprite(0, 0, 0, 0, kAnchorCentre, 0, 0, 1.0f), 0);
  manager.SetBlink(0, 0, 1.0f);
  manager.StartMoveTween(0, 0, 1.0f, 100, 0);
  manager.SetFadeColor(0, 0, 0, 255);
  manager.StartFade(0, 0, 0, 0, 1.0f);
  // A quarter of the way in, the blink, the move and the fade are all under way, so a zero step
  // that advanced any of them would change the bytes compared below.
  manager.Tick(0.25f);
  SpriteRecord before{};
  manager.GetSpriteRecord(0, 0, before);
  // This has to be a copy: GetFade gives access to the live fade, and a reference would only be
  // compared with itself.
  const ScreenFade fade = manager.GetFade();
  manager.Tick(0.0f);
  SpriteRecord after{};
  manager.GetSpriteRecord(0, 0, after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(std::memcmp(&fade, &manager.GetFade(), sizeof fade), 0);
  // The fade moves on with the next real step, which shows that it was held by the zero step and
  // had not simply ended.
  manager.Tick(0.25f);
  EXPECT_NE(manager.GetFade().current[3], fade.current[3]);
}

// What BuildDrawData writes: the anchored centre, the pass's z, the colour,
// the half extents and the texture corners of the frame.
TEST_F(SpriteManagerTest, TheListedSpriteIsWrittenIntoItsArray) {
  ASSERT_EQ(Load(0, 0), 0);
  ASSERT_EQ(manager.CreateSprite(0, 0, 0, 1, kAnchorTopLeft, 100, 50, 3.0f), 0);
  ASSERT_EQ(manager.CreateSprite(0, 0, 1, 0, kAnchorCentre, 0, 0, 1.0f), 1);
  manager.SetColor(0, 0, 0x10, 0x20, 0x30, 0x40);
  manager.SetScale(0, 0, 4.0f);
  manager.SetBackground(0, 0, kBackgroundPass);
  // Tick fills the draw list and the arrays, so it comes after all the setters and before anything
  // is read back.
  manager.Tick(1.0f / 30);
  ASSERT_EQ(manager.GetDrawList().count, 2);
  // Record 0 is second in the list although it was created first. An array is found by its place
  // in the list, not by its record, which is why array 1 is read below.
  ASSERT_EQ(manager.GetDrawList().entries[1], 0);
  Gap::Gfx::igSpriteArray2* array = manager.GetSpriteArray(1);
  // Finds a component's buffer by type and index, since texture corners 0 and 1 share a type; it
  // answers null when the array has no such component.
  auto data = [&](Gap::Gfx::IG_VERTEX_COMPONENT_TYPE type, unsigned int index) -> const void* {
    for (int i = 0; i < array->_objList->getCount(); ++i) {
      auto* vertexData = static_cast<Gap::Gfx::igVertexData*>(array->_objList->get(i));
      if (vertexData->_componentType == type && vertexData->_componentIndex == index) {
        return vertexData->_data->getData();
      }
    }
    return nullptr;
  };
  const auto* position = static_cast<const Gap::Math::igVec3f*>(data(Gap::Gfx::IG_VERTEX_COMPONENT_POSITION, 0));
  ASSERT_NE(position, nullptr);
  // The frame is 2 pixels wide and anchored at its top left, so the centre is 100 + 2 / 2 = 101.
  // The scale of 4 does not enter here; with it the centre would be at 104.
  EXPECT_FLOAT_EQ(position->x, 101.0f);
  EXPECT_FLOAT_EQ(position->y, 51.0f);
  // The background pass supplies the z, in place of the depth of 3 given at creation.
  EXPECT_FLOAT_EQ(position->z, kBackgroundZ);
  // Red is in the lowest byte and alpha in the highest: 10, 20, 30, 40 are packed from the bottom
  // up.
  EXPECT_EQ(*static_cast<const uint32_t*>(data(Gap::Gfx::IG_VERTEX_COMPONENT_COLOR, 0)), 0x40302010u);
  const auto* size = static_cast<const Gap::Math::igVec2f*>(data(Gap::Gfx::IG_VERTEX_COMPONENT_SIZE, 0));
  // The size is half the scaled frame: 2 * 4 / 2 = 4.
  EXPECT_FLOAT_EQ(size->x, 4.0f);
  const auto* corner0 = static_cast<const Gap::Math::igVec2f*>(data(Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 0));
  const auto* corner1 = static_cast<const Gap::Math::igVec2f*>(data(Gap::Gfx::IG_VERTEX_COMPONENT_TEXCOORD, 1));
  // Frame 1 starts at x = 2 in a texture 4 wide and is 2 wide, so its corners lie at 2 / 4 = 0.5
  // and 4 / 4 = 1.
  EXPECT_FLOAT_EQ(corner0->x, 0.5f);
  EXPECT_FLOAT_EQ(corner1->x, 1.0f);
  manager.Draw(kBackgroundPass);
  manager.Draw(kForegroundPass);
}

TEST_F(SpriteManagerTest, TheFadeDrawsOnlyWhileItsAlphaIsAboveZero) {
  EXPECT_FALSE(manager.DrawFade());
  manager.SetFadeColor(255, 255, 255, 0);
  EXPECT_FALSE(manager.DrawFade());
  // Alpha 1 is the smallest that draws. Setting a colour directly takes effect at once and does
  // not count as fading; only StartFade does.
  manager.SetFadeColor(0, 0, 0, 1);
  EXPECT_TRUE(manager.DrawFade());
  EXPECT_EQ(manager.IsFading(), 0);
  manager.StartFade(0, 0, 0, 255, 0.5f);
  EXPECT_EQ(manager.IsFading(), 1);
}

}  // namespace
}  // namespace ui
