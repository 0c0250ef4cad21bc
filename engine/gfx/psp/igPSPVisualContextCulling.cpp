// Culling volumes: the GE tests the screen box of a volume's corners and
// jumps past the draws it bounds when the box lies outside the view.
//
// A set culls the next draw: its corners and box test go in front of the
// draw words and the jump lands right after them. A push culls everything
// until its pop: the jump's address waits on `_volumePopAddrStack` until the
// pop aims it. Jumps are written aimed at the word after them, so one that
// is never aimed (its list went to the GE first) skips nothing.
#include <cstdint>
#include <cstring>

#include "engine/core/object/igObject.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/geometry/igVertexArray2.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igVolumeLists.h"
#include "engine/utils/igStacks.h"
#include "platform/memory/console_memory.h"

namespace Gap::Gfx {

namespace {

constexpr uint32_t kBoxTestCommand = 0x07;
constexpr uint32_t kJumpCommand = 0x08;
constexpr uint32_t kBranchCommand = 0x09;
constexpr uint32_t kVertexAddressCommand = 0x01;
constexpr uint32_t kVertexTypeCommand = 0x12;
// Corner points per volume, and the most the box test's 16-bit count takes.
constexpr uint32_t kCornersPerVolume = 8;
constexpr uint32_t kMostBoxPoints = 0xFFFF;
// Position formats of the vertex type word (bits 7-8).
constexpr uint32_t kPositionFormatMask = 0x180;
constexpr uint32_t kPositionFloat = 0x180;
constexpr uint32_t kPosition16 = 0x100;
constexpr uint32_t kPosition8 = 0x080;

uint32_t* cullingWords(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

// The corner points the box test of a list counts: 8 for each entry that is
// a volume (nulls and other objects are skipped); 0 for none, or for more
// than the test's count holds.
uint32_t boxPointCount(const Math::igVolumeList* list) {
  uint32_t points = 0;
  for (int i = 0; i < list->_count; ++i) {
    Core::igObject* object = list->get(i);
    if (object && object->isOfType(Math::igVolume::getClassMeta())) points += kCornersPerVolume;
    if (points > kMostBoxPoints) return 0;
  }
  return points;
}

// One coordinate in a fixed-point position format of `fractionBits`
// fraction bits, held to the format's range (NaN reads as its lowest).
int32_t quantiseCoordinate(float value, int fractionBits) {
  const float most = static_cast<float>((1 << fractionBits) - 1);
  const float least = -most - 1.0f;
  float scaled = value * most;
  if (!(scaled > least)) scaled = least;
  if (scaled > most) scaled = most;
  return static_cast<int32_t>(scaled);
}

// The 8 corners of a volume: its own for an igBox, else those of the box
// of six axis planes that encloses it (`scratch`, emptied first).
void volumeCorners(Math::igVolume* volume, Math::igBox* scratch, Math::igVec3f corners[8]) {
  for (int k = 0; k < 8; ++k) corners[k] = {0.0f, 0.0f, 0.0f};
  if (volume->isOfType(Math::igBox::getClassMeta())) {
    Math::igBox::getCorners(static_cast<Math::igBox*>(volume), corners);
    return;
  }
  Math::igVolume::makeEmpty(scratch);
  Math::igVolume::extendBy(scratch, volume);
  Math::igBox::getCorners(scratch, corners);
}

// Commands the draws write with every draw: never sent again for a skip.
bool drawnWithEveryDraw(unsigned command) {
  return command == kVertexAddressCommand || command == 0x02 || command == 0x10 || command == kVertexTypeCommand ||
         command == 0x13;
}

// Marks dirty again every state command the GE may skip between console
// addresses `from` and `to` (the words of a culled stretch and of the lists
// it calls, jumps followed), so that the next flush sends what the shadow
// holds; `base` is the base word in force at `from`. True when any was.
bool markSkippedStateDirty(uint32_t from, uint32_t to, uint32_t base) {
  constexpr uint32_t kView = 0x0FFFFFFFu;
  constexpr int kMostCalls = 4;
  constexpr uint32_t kMostWords = 1u << 20;
  uint32_t returns[kMostCalls];
  int depth = 0;
  bool marked = false;
  uint32_t address = from & kView;
  to &= kView;
  for (uint32_t guard = 0; guard < kMostWords; ++guard) {
    if (depth == 0 && address >= to) return marked;
    if (!platform::inConsoleMemory(address, 4)) return marked;
    const uint32_t word = *cullingWords(address);
    const unsigned command = word >> 24;
    switch (command) {
      case 0x10:
        base = word;
        break;
      case kJumpCommand: {
        const uint32_t target = geWordTarget(base, word);
        // In the stretch itself only jumps over inline data lead on.
        if (depth == 0 && (target <= address || target > to)) return marked;
        address = target;
        continue;
      }
      case 0x0A:
        if (depth == kMostCalls) break;
        returns[depth++] = address + 4;
        address = geWordTarget(base, word);
        continue;
      case 0x0B:
        if (depth == 0) return marked;
        address = returns[--depth];
        continue;
      case 0x0C:
      case 0x0F:
        return marked;
      default:
        if (isStateCommand(command) && !drawnWithEveryDraw(command)) {
          markCommandDirty(command);
          marked = true;
        }
        break;
    }
    address += 4;
  }
  return marked;
}

}  // namespace

void igPSPVisualContext::setVolumeList(Math::igVolumeList* list) {
  Core::igObject::addRefIfSet(list);
  Core::igObject::releaseIfSet(_volumeList);
  _volumeList = list;
  if (list) _dirtyState |= kDirtyCullingVolume;
}

void igPSPVisualContext::writeCullingVolumes(bool dequantise) {
  Math::igVolumeList* list = _volumeList;
  if (!list) return;
  uint32_t points = boxPointCount(list);

  // Positions are floats, unless the points are mapped into the quantised
  // space of a recorded stream's positions: then they take its format.
  uint32_t format = kPositionFloat;
  const bool recording = recordingRenderList();
  igPSPVertexStream* stream = nullptr;
  if (igVertexArray2* bound = _vertexArray2[0];
      bound && bound->_vertexStream && bound->_vertexStream->isOfType(igPSPVertexStream::getClassMeta()))
    stream = static_cast<igPSPVertexStream*>(bound->_vertexStream);
  bool mapped = dequantise && _currentVertScaleOffsetMatrix;
  Math::igVec3f scale = _currentVertexScale;
  Math::igVec3f offset = _currentVertexOffset;
  // While a geometry-mode list is recorded the context keeps no scale
  // matrix: the list's call applies the recorded source's, so its scale and
  // offset map the points.
  if (dequantise && recording && !recordingCommandList() && !mapped) {
    if (_pVertexArray && _pVertexArray->_vertScaleOffsetMatrix) {
      const float s = _pVertexArray->_vertScale;
      mapped = true;
      scale = {s, s, s};
      offset = {0.0f, 0.0f, 0.0f};
    } else if (!_pVertexArray && stream && stream->_vertScaleOffsetMatrix) {
      mapped = true;
      scale = stream->_vertScale;
      offset = stream->_vertOffset;
    }
  }
  if (mapped && recording && !_pVertexArray && stream) {
    const uint32_t streamFormat = stream->_type & kPositionFormatMask;
    if (streamFormat == kPosition16 || streamFormat == kPosition8) format = streamFormat;
  }
  const uint32_t componentSize = format == kPositionFloat ? 4u : format == kPosition16 ? 2u : 1u;
  const uint32_t pointBytes = (points * 3 * componentSize + 3) & ~3u;
  // Jump over the points, the points, then base, address, type and test;
  // room is kept for the conditional jump and the list's closing words, so
  // that the test and its jump never land in different lists.
  const uint32_t bytes = 8 + pointBytes + 16;
  const uint32_t room = bytes + 8 + FifoList::kLimitRoom;
  // A render list being recorded goes on in a buffer as large as needed;
  // the frame's lists have their size.
  const FifoList* tail = fifoTail();
  const bool fits = _pFifoListSavedTail || room + 12 < tail->end - tail->start;
  // A volume that is not a box is boxed in a scratch box; without one the
  // volume cannot be bounded and nothing is culled.
  Core::igSmartPointer<Math::igBox> scratch;
  for (int i = 0; i < list->_count && !scratch && points != 0; ++i) {
    Core::igObject* object = list->get(i);
    if (object && object->isOfType(Math::igVolume::getClassMeta()) && !object->isOfType(Math::igBox::getClassMeta())) {
      scratch.adopt(Math::igBox::instantiateFromPool(getMemoryPool()));
      if (!scratch) points = 0;
    }
  }
  if (points == 0 || !fits) {
    Core::igObject::releaseIfSet(_volumeList);
    _volumeList = nullptr;
    return;
  }
  reserve(room);

  uint32_t* words = getWritePointer();
  auto* pointData = reinterpret_cast<uint8_t*>(words + 2);
  uint32_t* after = reinterpret_cast<uint32_t*>(pointData + pointBytes);
  writeGeAddress(words, kJumpCommand, geAddress(after));

  uint8_t* point = pointData;
  for (int i = 0; i < list->_count; ++i) {
    Core::igObject* object = list->get(i);
    if (!object || !object->isOfType(Math::igVolume::getClassMeta())) continue;
    auto* volume = static_cast<Math::igVolume*>(object);
    Math::igVec3f corners[8];
    volumeCorners(volume, scratch, corners);
    for (const Math::igVec3f& corner : corners) {
      float c[3] = {corner.x, corner.y, corner.z};
      if (mapped) {
        c[0] = (c[0] - offset.x) / scale.x;
        c[1] = (c[1] - offset.y) / scale.y;
        c[2] = (c[2] - offset.z) / scale.z;
      }
      for (float value : c) {
        if (componentSize == 4) {
          std::memcpy(point, &value, 4);
        } else if (componentSize == 2) {
          const auto fixed = static_cast<int16_t>(quantiseCoordinate(value, 15));
          std::memcpy(point, &fixed, 2);
        } else {
          *point = static_cast<uint8_t>(static_cast<int8_t>(quantiseCoordinate(value, 7)));
        }
        point += componentSize;
      }
    }
  }
  while (point < reinterpret_cast<uint8_t*>(after)) *point++ = 0;

  uint32_t* out = writeGeAddress(after, kVertexAddressCommand, geAddress(pointData));
  GeCommandShadow[kVertexTypeCommand] = kVertexTypeCommand << 24 | format;
  *out++ = GeCommandShadow[kVertexTypeCommand];
  *out++ = kBoxTestCommand << 24 | points;
  Core::igObject::releaseIfSet(_volumeList);
  _volumeList = nullptr;
  _renderVolumePopAddr = out;
  setWritePointer(out);
}

void igPSPVisualContext::beginVolumeTest() {
  writeCullingVolumes(true);
  _dirtyState &= ~kDirtyCullingVolume;
  if (!_renderVolumePopAddr) return;
  setWritePointer(writeCullingPlaceholder(static_cast<uint32_t*>(_renderVolumePopAddr)));
}

void igPSPVisualContext::endVolumeTest() {
  const uint32_t address = geAddress(_renderVolumePopAddr);
  _renderVolumePopAddr = nullptr;
  patchCullingPlaceholder(address);
}

uint32_t* igPSPVisualContext::writeCullingPlaceholder(uint32_t* out) {
  return writeGeAddress(out, kBranchCommand, geAddress(out + 2));
}

void igPSPVisualContext::patchCullingPlaceholder(uint32_t address) {
  if (address == 0) return;
  const FifoList* tail = fifoTail();
  if (address < tail->start || address >= tail->write || tail->write - address < 8) return;
  uint32_t* pair = cullingWords(address);
  const uint32_t unaimed = address + 8;
  if (pair[0] != geBaseWord(unaimed) || pair[1] != geAddressWord(kBranchCommand, unaimed)) return;
  const uint32_t target = geAddress(getWritePointer());
  pair[0] = geBaseWord(target);
  pair[1] = geAddressWord(kBranchCommand, target);
  // State words in the stretch the GE may now skip go out again.
  if (markSkippedStateDirty(unaimed, target, pair[0])) _dirtyState |= kDirtyCommands;
}

int igPSPVisualContext::mapEntryCount() {
  const RenderListRecord* record = recordingCommandList() ? renderListRecord(_currentDListHandle) : nullptr;
  return record && record->map ? record->map->getCount() : 0;
}

void igPSPVisualContext::pushVolumeList(Math::igVolumeList* list) {
  if (!list || boxPointCount(list) == 0) {
    // Its pop still comes: it finds nothing to aim.
    _volumePopAddrStack->push(0);
    return;
  }
  Math::igVolumeList* kept = _volumeList;
  list->addRef();
  _volumeList = list;

  // A set still waiting for its draw must not hide the push from the flush,
  // which leaves the closing return of a recorded block to the push.
  const uint32_t setPending = _dirtyState & kDirtyCullingVolume;
  _dirtyState &= ~kDirtyCullingVolume;
  const bool commandList = recordingCommandList();
  const int entriesBefore = mapEntryCount();
  flushState();
  _dirtyState |= setPending;
  if (commandList) {
    // The block the flush began ends with the box test; without one, the
    // test is a block of its own.
    RenderListPatch* entry =
        mapEntryCount() > entriesBefore ? lastRenderListPatch() : addRenderListPatch(RenderListPatch::kVolumePush);
    if (entry) entry->bConditionalJump = 1;
  }

  writeCullingVolumes(false);
  uint32_t pending = 0;
  if (_renderVolumePopAddr) {
    auto* out = static_cast<uint32_t*>(_renderVolumePopAddr);
    pending = geAddress(out);
    _renderVolumePopAddr = nullptr;
    if (commandList) {
      *out++ = kGeReturnWord;
    } else {
      out = writeCullingPlaceholder(out);
    }
    setWritePointer(out);
  }
  Core::igObject::releaseIfSet(_volumeList);
  _volumeList = kept;
  _volumePopAddrStack->push(static_cast<int32_t>(pending));
}

void igPSPVisualContext::popVolumeList() {
  Utils::igIntStack* stack = _volumePopAddrStack;
  if (!stack || stack->_count == 0) return;
  const auto address = static_cast<uint32_t>(stack->top());
  stack->pop();
  if (address == 0) return;
  flushState();
  if (recordingCommandList()) {
    addRenderListPatch(RenderListPatch::kVolumePop);
  } else {
    patchCullingPlaceholder(address);
  }
}

}  // namespace Gap::Gfx
