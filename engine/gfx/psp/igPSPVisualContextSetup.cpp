// The console context's life cycle: initialize (pools, statistics, shadow,
// semaphore, matrix stacks), configure (the screen's buffers, the ring, the
// GE callbacks and the vertical-blank handler, the built-in palettes) and
// release; its capability answers, driver identity and handle-pool queries.
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/geometry/igIndexArray.h"
#include "engine/gfx/psp/FifoList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/LightRecord.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/TextureRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igMatrix44f.h"
#include "engine/utils/igMatrixStack.h"
#include "engine/utils/igStacks.h"
#include "platform/display/display.h"
#include "platform/ge/edram.h"
#include "platform/kernel/semaphore.h"

namespace Gap::Gfx {

using namespace Core;

// The context that the GE and vertical-blank handlers work on. configure sets it and puts the
// earlier value back when it fails; userRelease clears it only while it still names the context
// being released.
igPSPVisualContext* gPSPVisualContext = nullptr;

// Checks the run-time type before the cast, so a null context and a context of another kind both
// give null. Callers must test the result.
igPSPVisualContext* consoleContext(Core::igContext* context) {
  return context && context->isOfType(igPSPVisualContext::getClassMeta()) ? static_cast<igPSPVisualContext*>(context)
                                                                          : nullptr;
}

namespace {

// `_frameBufferTexture` entries without a texture.
constexpr uint32_t kNoTexture = 0xFFFFFFFFu;

constexpr int kRenderListRecordSize = sizeof(RenderListRecord);

// The screen's buffers: 512-pixel rows, 272 of them.
constexpr unsigned int kColorBuffer32Bytes = 0x88000;
// Two bytes a pixel: 512 * 272 * 2 = 278528 = 0x44000. It serves the 16-bit colour formats and the
// depth buffer, which has 16 bits in every format.
constexpr unsigned int kBuffer16Bytes = 0x44000;
// Both buffer sizes are whole multiples of this (0x88000 is 34 times 0x4000, 0x44000 is 17 times),
// so buffers laid end to end keep the alignment without gaps.
constexpr unsigned int kFrameBufferAlignment = 0x4000;
// The distance between rows in pixels, not the visible width: 480 pixels of each row are shown and
// the other 32 are padding. Sizes and the width words must use 512, the viewport and scissor 480.
constexpr int kBufferWidth = 512;
constexpr int kConfiguredWidth = 480;
constexpr int kConfiguredHeight = 272;

// The three built-in palettes of the one-channel texture formats, by kind
// (TextureRecord::kAlphaRamp, kIntensityRamp, kIntensityAlphaRamp).
uint32_t* gBuiltInPalettes[4] = {};

// A GFX setting, or the default when it is missing or unreadable; a missing
// key is not added.
int readGfxInt(const char* key, int defaultValue) {
  // Starting from the default covers the case without a registry, where nothing else writes the
  // value.
  int value = defaultValue;
  if (igRegistry* registry = igVisualContext::gfxRegistry())
    registry->getIntValue(igVisualContext::kRegistrySection, key, value, defaultValue, false);
  return value;
}

bool readGfxBool(const char* key, bool defaultValue) {
  bool value = defaultValue;
  if (igRegistry* registry = igVisualContext::gfxRegistry())
    registry->getBoolValue(igVisualContext::kRegistrySection, key, value, defaultValue, false);
  return value;
}

// Gives a stack with one identity matrix on it, or null when the stack cannot be made. The caller
// holds the reference; userRelease drops it for the four stacks of the context.
Utils::igMatrixStack* identityStack(igMemoryPool* pool) {
  Utils::igMatrixStack* stack = Utils::igMatrixStack::instantiateFromPool(pool);
  if (!stack) return nullptr;
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  stack->push(identity);
  return stack;
}

// The shadow word of the frame- or depth-buffer address (bits 0-23) and its
// width word (512, and address bits 24-31 in bits 16-23).
void writeBufferWords(unsigned addressCommand, int32_t vramAddress) {
  // An offset of 0x88000 gives the address argument 0x088000 and the width argument 0x000200. The
  // cast to unsigned keeps the shift by 24 from dragging a sign bit into the width word.
  const auto address = static_cast<uint32_t>(vramAddress);
  setCommandArgument(addressCommand, address & 0xFFFFFFu);
  setCommandArgument(addressCommand + 1, static_cast<uint32_t>(kBufferWidth) | ((address >> 24) << 16));
}

}  // namespace

// The base class comes first, and the statistics are registered before addStatistic reports the
// fifo size below. No video memory is taken for the screen here; that waits for configure, which
// needs a render destination created in between.
void igPSPVisualContext::userInitialize(bool fromFile) {
  igVisualContext::userInitialize(fromFile);
  registerStatistics();
  initializeCommandShadow();
  // The count starts at 0 and can reach 1 at most, so a wait blocks until someone signals, and
  // repeated signals do not pile up.
  _syncSemaphore = static_cast<uint32_t>(sceKernelCreateSema("igSyncFifoSequence", 0, 0, 1, nullptr));
  _syncSequence = 0;

  igMemoryPool* driverData = getDriverDataMemoryPool();
  _pBufList =
      createHandlePool(getMemoryPool(), readGfxInt("IG_GFX_VC_RD_ARRAY_SIZE", 4), sizeof(RenderDestinationRecord));
  // -1 stands for no current destination. configure replaces it with the first live record if
  // nothing has been chosen by then.
  _currentBuf = -1;
  _pLightList = createHandlePool(driverData, readGfxInt("IG_GFX_VC_LIGHT_ARRAY_SIZE", 8), sizeof(LightRecord));
  _pCurrentMaterial = igMallocAlignedFromPool(sizeof(MaterialRecord), 16, getMemoryPool());
  if (_pCurrentMaterial) std::memset(_pCurrentMaterial, 0, sizeof(MaterialRecord));
  _pRenderLists =
      createHandlePool(driverData, readGfxInt("IG_GFX_VC_RENDERLIST_ARRAY_SIZE", 16), kRenderListRecordSize);
  _pTextureList = createHandlePool(driverData, readGfxInt("IG_GFX_VC_TEXTURE_ARRAY_SIZE", 64), sizeof(TextureRecord));

  _clippingState = readGfxBool("setSoftwareClippingState_PSP", false);
  _lockFifoList = readGfxBool("lockFifoList", true);
  // The member's present value is the default for this setting and the next, so a choice made
  // before initialization survives when the registry lacks the key.
  _fifoInVram = readGfxBool("fifoInVram", _fifoInVram);
  _renderListInVram = readGfxBool("renderListInVram", _renderListInVram);
  _fifoListCount = readGfxInt("IG_GFX_VC_FIFO_ARRAY_SIZE", 2);
  _fifoCallbackListCount = readGfxInt("IG_GFX_VC_FIFO_CALLBACK_ARRAY_SIZE", 32);
  _fifoSize = readGfxInt("IG_GFX_VC_FIFO_SIZE", 8192);
  addStatistic(kStatFifoBytes, _fifoSize);

  // Runs after the list counts, the fifo size and the placement flags have been read; a setting
  // read below this line would come too late for the ring.
  initializeRing();

  _swapFifoSequenceCount = readGfxInt("maxFrameAheadCount", _swapFifoSequenceCount);
  // A ring of no entries has no entry for endScene to fill.
  if (_swapFifoSequenceCount < 1) _swapFifoSequenceCount = 1;
  // The multiplication is unsigned, so it relies on the clamp above: a setting of -1 has become 1
  // here, where the cast would otherwise turn it into a huge size.
  const unsigned int ringBytes = static_cast<unsigned int>(_swapFifoSequenceCount) * sizeof(SwapFifoSequenceEntry);
  _swapFifoSequence = igMallocAlignedFromPool(ringBytes, 4, driverData);
  if (_swapFifoSequence) std::memset(_swapFifoSequence, 0, ringBytes);

  _projMat = identityStack(driverData);
  _mvMat = identityStack(driverData);
  _texMat = identityStack(driverData);
  _viewMat = identityStack(driverData);
  _volumePopAddrStack = Utils::igIntStack::instantiateFromPool(driverData);

  for (void*& light : _pActiveLightList) light = nullptr;
  igObject::releaseIfSet(_pVertexArray);
  _pVertexArray = nullptr;
  igObject::releaseIfSet(_pIndexArray);
  _pIndexArray = nullptr;
  _currentColor = 0xFFFFFFFFu;
  // No frame-buffer textures before configure: release must not take
  // texture 0 for one.
  for (uint32_t& handle : _frameBufferTexture) handle = kNoTexture;
  _sceneAmbient = Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f);
  setClearType(IG_GFX_CLEARRENDERDESTINATION_ONE_PSP);
}

// Returns 0 on success and 1 when there is no live render destination or video memory cannot hold
// the three buffers. Both failures are found before the list block, the display and the handlers
// are touched, so only the buffers and the global need undoing.
int igPSPVisualContext::configure(void*) {
  // The handlers reach the context through the global from here on; a
  // configure that fails gives the global back as it found it.
  igPSPVisualContext* const before = gPSPVisualContext;
  gPSPVisualContext = this;
  loadDriverDatabase();

  auto* destinations = static_cast<HandlePool*>(_pBufList);
  // A destination chosen earlier is kept as long as its handle is still live; a stale handle is
  // treated like none at all.
  if (!isLiveHandle(destinations, _currentBuf)) {
    _currentBuf = -1;
    // The first live record; its handle carries the record's generation.
    for (int index = 0; destinations && index < destinations->capacity && _currentBuf < 0; ++index)
      _currentBuf = liveHandleAt(destinations, index);
  }
  auto* destination = static_cast<RenderDestinationRecord*>(handleRecord(destinations, _currentBuf));
  if (!destination) {
    gPSPVisualContext = before;
    return 1;
  }

  // The requested depths pick one of four pixel formats, and the record is then rewritten with
  // what was really chosen. A request of 24, 32 or no colour bits gives 24 + 8 whatever the alpha;
  // 16 colour bits with 4 alpha bits give format 2, recorded as 12 + 4; with no alpha bits they
  // give format 0, recorded as 16 + 0.
  const int colorBits = getRenderDestinationColorBits(_currentBuf);
  const int alphaBits = getRenderDestinationAlphaBits(_currentBuf);
  getRenderDestinationDepthBits(_currentBuf);
  unsigned int colorBytes = kBuffer16Bytes;
  if (colorBits == 24 || colorBits == 32 || colorBits < 1) {
    _pixelFormat = 3;
    destination->colorBits = 24;
    destination->alphaBits = 8;
    colorBytes = kColorBuffer32Bytes;
  } else if (alphaBits == 4) {
    _pixelFormat = 2;
    destination->colorBits = 12;
    destination->alphaBits = 4;
  } else if (alphaBits == 1) {
    _pixelFormat = 1;
    destination->colorBits = 15;
    destination->alphaBits = 1;
  } else {
    _pixelFormat = 0;
    destination->colorBits = 16;
    destination->alphaBits = 0;
  }
  igMemoryPool* vram = igGetMemoryPool(kIGMemoryPoolHandleVRAM);
  // Two colour buffers and one depth buffer. In the 32-bit format they take 0x88000 + 0x88000 +
  // 0x44000 = 0x154000 bytes, in a 16-bit format 3 * 0x44000 = 0xCC000.
  const unsigned int sizes[3] = {colorBytes, colorBytes, kBuffer16Bytes};
  for (int i = 0; i < 3; ++i)
    _frameBufferAddr[i] = vram ? vram->mallocAligned(sizes[i], kFrameBufferAlignment) : nullptr;
  // All three or none: a partial success is handed back and the pointers are cleared, so a later
  // configure or userRelease does not meet a freed buffer.
  if (!_frameBufferAddr[0] || !_frameBufferAddr[1] || !_frameBufferAddr[2]) {
    igReportWarning("igPSPVisualContext::configure - video memory holds no room for the frame buffers\n");
    for (void*& buffer : _frameBufferAddr) {
      igFree(buffer);
      buffer = nullptr;
    }
    gPSPVisualContext = before;
    return 1;
  }
  destination->depthBits = 16;
  destination->stencilBits = 0;

  // The GE words take offsets from the start of video memory, while the display call and the
  // frame-buffer textures take the full pointers. Hence both `_vramAddr` and `_frameBufferAddr`
  // are kept, and they must change together.
  const auto edram = reinterpret_cast<uintptr_t>(sceGeEdramGetAddr());
  for (int i = 0; i < 3; ++i)
    _vramAddr[i] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(_frameBufferAddr[i]) - edram);
  if (destination->type == IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL) {
    // One colour buffer serves both: the second one goes back at once, so
    // that release returns each buffer once.
    igFree(_frameBufferAddr[1]);
    // From here on equal pointers in entries 0 and 1 mean a single-buffered screen; userRelease
    // relies on that to free the buffer once.
    _frameBufferAddr[1] = _frameBufferAddr[0];
    _vramAddr[1] = _vramAddr[0];
  }

  _viewportX = 0;
  _viewportY = 0;
  _viewportW = kConfiguredWidth;
  _viewportH = kConfiguredHeight;

  allocateListBlock();
  _pFifoListHead = _pFifoListTail;
  // The lists form a closed ring, so the walk ends at the list whose next is the head. The enqueue
  // position starts one behind the head; in a ring of one list it is the head itself.
  if (FifoList* head = fifoHead()) {
    FifoList* before = head;
    while (before->next != head) before = before->next;
    _pFifoListEnqueue = before;
  }

  sceDisplaySetMode(0, kConfiguredWidth, kConfiguredHeight);
  // Nothing is shown while the buffers still hold old memory; buffer 0 is handed to the display
  // further down, after both have been cleared.
  sceDisplaySetFrameBuf(nullptr, kBufferWidth, _pixelFormat, PSP_DISPLAY_SETBUF_NEXTFRAME);

  writeBufferWords(0x9C, _vramAddr[0]);
  writeBufferWords(0x9E, _vramAddr[2]);
  setCommandArgument(0xD2, static_cast<uint32_t>(_pixelFormat) & 0x3u);
  // The screen is centred on 2048 in the GE's drawing space, and the offsets carry four fraction
  // bits: (2048 - 240) << 4 = 28928 and (2048 - 136) << 4 = 30592.
  setCommandArgument(0x4C, (2048 - kConfiguredWidth / 2) << 4);
  setCommandArgument(0x4D, (2048 - kConfiguredHeight / 2) << 4);
  // Scales, then centres, of the viewport. With x = -1 the result is 2048 - 240 = 1808, which the
  // offset above turns into column 0. The negative y scale puts y = 1 on row 0. The negative depth
  // scale maps z = 1 to 0 and z = -1 to 65534, so nearer points get larger depths.
  setCommandArgument(0x42, geFloat24(240.0f));
  setCommandArgument(0x43, geFloat24(-136.0f));
  setCommandArgument(0x44, geFloat24(-32767.0f));
  setCommandArgument(0x45, geFloat24(2048.0f));
  setCommandArgument(0x46, geFloat24(2048.0f));
  setCommandArgument(0x47, geFloat24(32767.0f));
  // The corner is inclusive, hence the - 1: 479 in the low ten bits and 271 above them. The same
  // word closes the drawing region and the scissor rectangle.
  constexpr uint32_t kLowerRight = (kConfiguredWidth - 1) | ((kConfiguredHeight - 1) << 10);
  setCommandArgument(0x15, 0);
  setCommandArgument(0x16, kLowerRight);
  setCommandArgument(0xD4, 0);
  setCommandArgument(0xD5, kLowerRight);
  setCommandArgument(0xD6, 0);
  setCommandArgument(0xD7, 0xFFFF);

  // The callbacks are in place before the flush below sends the first commands to the GE.
  installGeCallbacks();

  clear(1);
  // The first clear was aimed at colour buffer 0, the second goes to buffer 1. Drawing is thus
  // left on buffer 1 while buffer 0 goes to the display, unless the screen is single-buffered and
  // both are the same memory.
  writeBufferWords(0x9C, _vramAddr[1]);
  // The flush sends marked words only while a group asks it to.
  _dirtyState |= kDirtyCommands;
  clear(1);
  flush();

  installVblankHandler();
  sceDisplaySetFrameBuf(_frameBufferAddr[0], kBufferWidth, _pixelFormat, PSP_DISPLAY_SETBUF_NEXTFRAME);
  createBuiltInPalettes();
  setDefaultRenderState(0xFFFFFFFFu);
  return 0;
}

// Needs the pixel format and the frame buffers that configure has set up, and the texture pool
// from userInitialize.
void igPSPVisualContext::createBuiltInPalettes() {
  igMemoryPool* driverData = getDriverDataMemoryPool();
  for (int kind = TextureRecord::kAlphaRamp; kind <= TextureRecord::kIntensityAlphaRamp; ++kind) {
    // The palettes are shared by file-level pointers, so a second configure reuses the memory and
    // only refills it. A failed allocation leaves null, which the fill loop skips.
    if (!gBuiltInPalettes[kind])
      gBuiltInPalettes[kind] = static_cast<uint32_t*>(igMallocAlignedFromPool(256 * sizeof(uint32_t), 16, driverData));
  }
  for (uint32_t i = 0; i < 256; ++i) {
    // Opaque grey: index 0x80 gives 0xFF808080.
    if (uint32_t* grey = gBuiltInPalettes[TextureRecord::kIntensityRamp]) grey[i] = 0xFF000000u | i << 16 | i << 8 | i;
    // White with the index as alpha: 0x80 gives 0x80FFFFFF. Index 0 is all zero instead of
    // transparent white.
    if (uint32_t* alpha = gBuiltInPalettes[TextureRecord::kAlphaRamp]) alpha[i] = i == 0 ? 0 : i << 24 | 0x00FFFFFFu;
    if (uint32_t* both = gBuiltInPalettes[TextureRecord::kIntensityAlphaRamp]) {
      // The low four bits of the index are the intensity and the high four the alpha, each widened
      // by filling the lower half with ones. Index 0xA5 gives intensity 0x5F and alpha 0xAF, so
      // the entry is 0xAF5F5F5F; index 0 is again all zero.
      const uint32_t v = (i & 0x0Fu) << 4 | 0x0Fu;
      both[i] = i == 0 ? 0 : ((i & 0xF0u) | 0x0Fu) << 24 | v << 16 | v << 8 | v;
    }
  }

  const IG_GFX_TEXTURE_FORMAT format =
      _pixelFormat == 3 ? IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 : IG_GFX_TEXTURE_FORMAT_RGB_565_16;
  for (int i = 0; i < 3; ++i) {
    const int handle =
        createTexture(512, 512, format, static_cast<IG_GFX_TEXTURE_SOURCE>(0), static_cast<IG_GFX_TEXTURE_MODE>(0), 1);
    _frameBufferTexture[i] = static_cast<uint32_t>(handle);
    auto* record = static_cast<TextureRecord*>(handleRecord(static_cast<HandlePool*>(_pTextureList), handle));
    if (!record) continue;
    // The texture samples the frame buffer itself.
    if (record->levelAddresses) record->levelAddresses[0] = reinterpret_cast<uint32_t>(_frameBufferAddr[i]);
    record->image = nullptr;
    record->mipCount = 0;
    record->flags |= TextureRecord::kWordsPending;
  }
}

// The pointer stays owned by this file. It is null for a kind outside the three ramps, and also
// before configure has made the palettes or after userRelease has freed them.
const uint32_t* igPSPVisualContext::builtInPalette(int kind) {
  if (kind < TextureRecord::kAlphaRamp || kind > TextureRecord::kIntensityAlphaRamp) return nullptr;
  return gBuiltInPalettes[kind];
}

// The order matters: records are destroyed while their pools exist, handlers go before the memory
// they may use, and the screen stops before its buffers are freed. Each pointer is cleared once
// its target is gone.
void igPSPVisualContext::userRelease() {
  auto* lights = static_cast<HandlePool*>(_pLightList);
  // The callback receives only the context and a handle, so the member must keep pointing at the
  // pool until every live light has been destroyed; it is cleared afterwards.
  destroyHandlePool(
      lights, [](void* owner, int handle) { static_cast<igPSPVisualContext*>(owner)->destroyLight(handle); }, this);
  _pLightList = nullptr;
  igFree(_pCurrentMaterial);
  _pCurrentMaterial = nullptr;

  destroyHandlePool(
      static_cast<HandlePool*>(_pRenderLists),
      [](void* owner, int handle) { static_cast<igPSPVisualContext*>(owner)->destroyRenderList(handle); }, this);
  _pRenderLists = nullptr;

  for (uint32_t*& palette : gBuiltInPalettes) {
    igFree(palette);
    palette = nullptr;
  }
  auto* textures = static_cast<HandlePool*>(_pTextureList);
  // These three textures go before the pool's general sweep, which would otherwise treat the
  // frame-buffer address as texture memory. Entries still at kNoTexture have no record and are
  // skipped.
  for (uint32_t& handle : _frameBufferTexture) {
    auto* record = static_cast<TextureRecord*>(handleRecord(textures, static_cast<int>(handle)));
    if (!record) continue;
    // The level address is the frame buffer, which is not the texture's;
    // the rest goes as any texture's does, its bytes off statistic 3.
    if (record->levelAddresses) record->levelAddresses[0] = 0;
    destroyTexture(static_cast<int>(handle));
    handle = kNoTexture;
  }
  destroyHandlePool(
      textures, [](void* owner, int handle) { static_cast<igPSPVisualContext*>(owner)->destroyTexture(handle); }, this);
  _pTextureList = nullptr;

  for (Utils::igMatrixStack** stack : {&_projMat, &_mvMat, &_texMat, &_viewMat}) {
    igObject::releaseIfSet(*stack);
    *stack = nullptr;
  }
  igObject::releaseIfSet(_volumePopAddrStack);
  _volumePopAddrStack = nullptr;

  // Both kinds of handler are removed before the semaphore, the lists and the sequence ring, since
  // an interrupt arriving later would find them freed.
  removeVblankHandler();
  removeGeCallbacks();
  if (_syncSemaphore) sceKernelDeleteSema(static_cast<SceUID>(_syncSemaphore));
  _syncSemaphore = 0;

  freeAllCallbackBlocks();
  freeAllLists();
  _pFifoListHead = nullptr;
  _pFifoListTail = nullptr;

  igFree(_swapFifoSequence);
  _swapFifoSequence = nullptr;
  igFree(_clearBuffer);
  _clearBuffer = nullptr;
  destroyHandlePool(static_cast<HandlePool*>(_pBufList));
  _pBufList = nullptr;

  // When another context has been configured since, the global and the display belong to it and
  // are left running.
  if (gPSPVisualContext == this) {
    gPSPVisualContext = nullptr;
    // The screen goes with the context that configured it: the display's
    // thread and window stop before its buffers go back (a later configure
    // starts the display again, with the same settings).
    platform::display::stop();
  }
  // A single-buffered screen shows colour buffer 0 as both.
  if (_frameBufferAddr[1] == _frameBufferAddr[0]) _frameBufferAddr[1] = nullptr;
  for (void*& buffer : _frameBufferAddr) {
    igFree(buffer);
    buffer = nullptr;
  }
  // Comes after the textures, because destroying them still takes their bytes off a statistic. The
  // base class is released last, the reverse of userInitialize.
  releaseStatistics();
  igVisualContext::userRelease();
}

void igPSPVisualContext::fillDriverProperties(igDriverDatabase* database) {
  if (!database) return;
  database->setProperty(igDriverDatabase::PLATFORM, "psp");
  database->setProperty(igDriverDatabase::PLATFORM_VERSION, "1.0");
  database->setProperty(igDriverDatabase::VENDOR, "sony");
  database->setProperty(igDriverDatabase::CHIPSET, "psp");
  database->setProperty(igDriverDatabase::DRIVER, "MW1.0");
}

// A capability without a case answers 0. The sizes equal the configured screen, and the colour,
// alpha and depth bits equal the deepest format configure can choose, so these answers must follow
// any change there.
int igPSPVisualContext::getCapability(IG_GFX_CAPABILITY capability) {
  switch (capability) {
    case IG_GFX_CAPABILITY_MAX_SIZE_X:
      return 480;
    case IG_GFX_CAPABILITY_MAX_SIZE_Y:
      return 272;
    case IG_GFX_CAPABILITY_MAX_COLOR_BITS:
      return 24;
    case IG_GFX_CAPABILITY_MAX_ALPHA_BITS:
      return 8;
    case IG_GFX_CAPABILITY_MAX_DEPTH_BITS:
      return 16;
    case IG_GFX_CAPABILITY_MAX_STENCIL_BITS:
      return 1;
    case IG_GFX_CAPABILITY_MAX_TEXTURE_SIZE:
      return 512;
    case IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES:
      return 1;
    case IG_GFX_CAPABILITY_MAX_LIGHTS:
      return 4;
    case IG_GFX_CAPABILITY_MAX_VISIBLE_BUFFERS:
      return 1;
    case IG_GFX_CAPABILITY_CURRENT_TEXTURE_SETUP_SUPPORTED:
      return 1;
    case IG_GFX_CAPABILITY_MAX_VERTEX_STREAM:
      return 1;
    default:
      return 0;
  }
}

int igPSPVisualContext::reservedHandleOperationA() { return 0; }

int igPSPVisualContext::reservedHandleOperationB() { return 0; }

void igPSPVisualContext::reservedHandleOperationC() {}

// Null has two meanings here: an unknown kind, or a known kind whose pool is not allocated.
// hasHandlePool tells them apart, as it looks at the kind alone.
HandlePool* igPSPVisualContext::handlePoolOfKind(int kind) const {
  switch (kind) {
    case kHandlePoolRenderDestinations:
      return static_cast<HandlePool*>(_pBufList);
    case kHandlePoolRenderLists:
      return static_cast<HandlePool*>(_pRenderLists);
    case kHandlePoolLights:
      return static_cast<HandlePool*>(_pLightList);
    case kHandlePoolTextures:
      return static_cast<HandlePool*>(_pTextureList);
    default:
      return nullptr;
  }
}

bool igPSPVisualContext::hasHandlePool(int kind) {
  return kind == kHandlePoolRenderDestinations || kind == kHandlePoolRenderLists || kind == kHandlePoolLights ||
         kind == kHandlePoolTextures;
}

// The number returned is the pool's capacity, not a fraction or a count of live records. An
// unknown kind gives -1, a known kind without a pool 0.
float igPSPVisualContext::getHandlePoolUsage(int kind) {
  if (!hasHandlePool(kind)) return -1.0f;
  const HandlePool* pool = handlePoolOfKind(kind);
  return pool ? static_cast<float>(pool->capacity) : 0.0f;
}

// Any of the pointers may be null, and that size is then left out. Cluts, shader constants and
// both shader kinds have no pool in this context and report 0, as does a pool that is not
// allocated.
void igPSPVisualContext::getHandlePoolSizes(unsigned int* renderDestinations, unsigned int* lights,
                                            unsigned int* textures, unsigned int* cluts, unsigned int* renderLists,
                                            unsigned int* shaderConstants, unsigned int* vertexShaders,
                                            unsigned int* pixelShaders) {
  auto capacity = [](const void* pool) {
    return pool ? static_cast<unsigned int>(static_cast<const HandlePool*>(pool)->capacity) : 0u;
  };
  if (renderDestinations) *renderDestinations = capacity(_pBufList);
  if (lights) *lights = capacity(_pLightList);
  if (textures) *textures = capacity(_pTextureList);
  if (cluts) *cluts = 0;
  if (renderLists) *renderLists = capacity(_pRenderLists);
  if (shaderConstants) *shaderConstants = 0;
  if (vertexShaders) *vertexShaders = 0;
  if (pixelShaders) *pixelShaders = 0;
}

}  // namespace Gap::Gfx
