// Render lists: GE command stream recorded once and called by handle. The
// buffers, the pseudo list that stands for the tail while recording, and
// the continuation records are in igPSPVisualContextRenderListBuffers.cpp.
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/igRenderListMapList.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/GeListWords.h"
#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderListRecord.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "engine/gfx/psp/igPSPVertexArray2.h"
#include "engine/gfx/psp/igPSPVertexStream.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/kernel/cache.h"

namespace Gap::Gfx {

namespace {

// The mode of the recording under way, kept from beginRenderList on: a
// state reset during the recording must not switch it halfway.
bool gRecordingCommandMode = false;

}  // namespace

// --- Records -----------------------------------------------------------------

RenderListRecord* igPSPVisualContext::renderListRecord(int handle) {
  // Handles may be stale or negative, so callers test the result for null. They also look the
  // record up again after calls that can change lists, such as flushState, instead of holding on
  // to the pointer.
  return static_cast<RenderListRecord*>(handleRecord(static_cast<HandlePool*>(_pRenderLists), handle));
}

// A list that outgrows one buffer goes on in further records linked through next, where a negative
// value ends the chain. The last record is the one being written, so trimming, the closing return
// and a resume work on it and not on the first.
RenderListRecord* igPSPVisualContext::lastRenderListRecord(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  // A chain never holds more records than the pool.
  for (int guard = 0; record && record->next >= 0 && guard < 0x10000; ++guard) {
    RenderListRecord* next = renderListRecord(record->next);
    // A link that no longer resolves ends the walk at the last record found, so the result is null
    // only when the handle itself has no record.
    if (!next) break;
    record = next;
  }
  return record;
}

// False during a geometry recording, although a handle is being recorded then as well. Code that
// asks for either kind tests _currentDListHandle instead.
bool igPSPVisualContext::recordingCommandList() const { return _currentDListHandle >= 0 && gRecordingCommandMode; }

// The pointer leads straight into the map's storage, so it is fetched again after an append rather
// than kept across one.
RenderListPatch* igPSPVisualContext::renderListPatches(igRenderListMapList* map) {
  return map ? static_cast<RenderListPatch*>(map->getData()) : nullptr;
}

// Marks the current write position as the start of something of the given kind. It has to run
// before the words it describes are written. Outside a command recording it returns null and does
// nothing, so callers need not ask for the mode first.
RenderListPatch* igPSPVisualContext::addRenderListPatch(uint8_t kind) {
  if (!recordingCommandList()) return nullptr;
  RenderListRecord* record = renderListRecord(_currentDListHandle);
  if (!record || !record->map) return nullptr;
  RenderListPatch entry{};
  entry.addr = geAddress(getWritePointer());
  // No list is named yet; callRenderList fills the handle in for its kCall entries.
  entry.handle = -1;
  entry.type = kind;
  igRenderListMapList* map = record->map;
  // An entry that cannot be stored fails the whole recording, and endRenderList then empties the
  // list.
  if (map->appendArraySized(1, &entry, igRenderListMapList::kElementSize) != 0) {
    _dlistFailed = true;
    return nullptr;
  }
  return renderListPatches(map) + (map->getCount() - 1);
}

RenderListPatch* igPSPVisualContext::lastRenderListPatch() {
  if (!recordingCommandList()) return nullptr;
  RenderListRecord* record = renderListRecord(_currentDListHandle);
  if (!record || !record->map || record->map->getCount() == 0) return nullptr;
  return renderListPatches(record->map) + (record->map->getCount() - 1);
}

// The totals build up on the list while it is recorded, and callRenderList adds them to the
// frame's statistics at each call.
void igPSPVisualContext::countRecordedDraw(int vertexCount, int primitiveCount) {
  if (RenderListRecord* record = renderListRecord(_currentDListHandle)) {
    record->vertexCount += static_cast<uint32_t>(vertexCount);
    record->primitiveCount += static_cast<uint32_t>(primitiveCount);
  }
}

// --- Life cycle ----------------------------------------------------------------

int igPSPVisualContext::createRenderList() {
  const int handle = allocateHandle(static_cast<HandlePool*>(_pRenderLists));
  // The record is reset before the handle is given out, so that a new list starts without a buffer
  // and callRenderList refuses it until something is recorded.
  if (RenderListRecord* record = renderListRecord(handle)) record->reset();
  return handle;
}

// The order matters: a running recording is closed first, then the GE has to finish with the
// buffers, then the calling lists are updated while the handle still resolves, and only then are
// the contents and the handle given up.
void igPSPVisualContext::destroyRenderList(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  if (!record) {
    reportStaleHandle(static_cast<HandlePool*>(_pRenderLists), handle, "destroyRenderList");
    return;
  }
  if (handle == _currentDListHandle) {
    // The recording stops where it is; as after its end, the next draw
    // applies its source's vertex dequantisation again.
    closeRenderListChunk();
    _currentDListHandle = -1;
    gRecordingCommandMode = false;
    _dirtyState |= kDirtyVertexFormat;
  }
  waitForRenderListIdle(handle);
  // True tells the callers that the list goes away for good; after a new recording the same call
  // passes false.
  updateRenderListCallers(handle, true);
  dropRenderListContents(handle);
  freeHandle(static_cast<HandlePool*>(_pRenderLists), handle);
}

void igPSPVisualContext::beginRenderList(int handle) {
  if (!renderListRecord(handle)) return;
  // Recordings do not nest. The running one goes on untouched, and suspendRenderList is the way to
  // step out of it for a while.
  if (_currentDListHandle >= 0) {
    Core::igReportWarning("Render list %d is being recorded: render list %d is not begun\n", _currentDListHandle,
                          handle);
    return;
  }
  // Nothing pending may leak into the list.
  flushState();
  beginCulledDraw();
  endCulledDraw();
  _currentDListHandle = handle;
  _dlistFailed = false;
  gRecordingCommandMode = _renderlistMode == IG_RENDERLIST_MODE_COMMAND_PSP;
  // Recording again: the GE may still read the old buffers, and the lists
  // that call this one must not call them from now on.
  const bool again = renderListRecord(handle)->buffer != 0;
  if (again) waitForRenderListIdle(handle);
  dropRenderListContents(handle);
  if (again) updateRenderListCallers(handle, false);
  // A geometry list takes its buffer only at its first draw, in beginRecordedChunk. A command list
  // needs its map and a redirected tail from the start, because state changes and calls are
  // recorded too.
  if (!gRecordingCommandMode) return;

  igRenderListMapList* map = igRenderListMapList::instantiateFromPool(getMemoryPool());
  if (!map) {
    // The recording still goes on, so that the caller's begin and end stay paired; endRenderList
    // returns 0 for it.
    _dlistFailed = true;
  } else {
    // Copies in rotation: at least one.
    map->_transformBufferCount = _transformBufferCount ? _transformBufferCount : 1;
    renderListRecord(handle)->map = map;
  }
  beginRenderListChunk();
  // No texture counts as current from here on, so the list does not rely on one bound before it.
  _currentTex = -1;
}

// Blocks until the GE has passed the last submission that called this list, as noted in
// lastSequence by markRenderListCalled. Buffers may be freed or rewritten only after that.
void igPSPVisualContext::waitForRenderListIdle(int handle) {
  const RenderListRecord* record = renderListRecord(handle);
  if (!record) return;
  // While a recording holds the tail, the frame's list is the one that
  // must reach the GE.
  void* recording = _pFifoListSavedTail ? _pFifoListTail : nullptr;
  if (recording) {
    _pFifoListTail = _pFifoListSavedTail;
    _pFifoListSavedTail = nullptr;
  }
  waitForSequence(record->lastSequence, true);
  if (recording) {
    // The wait may have moved the frame's tail, so it is saved anew before the recording's own
    // tail is put back.
    _pFifoListSavedTail = _pFifoListTail;
    _pFifoListTail = recording;
  }
}

// Returns 1 when the list can be called, and 0 when nothing was being recorded or the recording
// failed. On failure the list is emptied but its handle stays valid.
int igPSPVisualContext::endRenderList() {
  const int handle = _currentDListHandle;
  if (handle < 0) return 0;
  RenderListRecord* record = renderListRecord(handle);
  // A geometry recording without a single draw has no buffer and ends up here as a failure.
  if (!record || !record->buffer) _dlistFailed = true;

  if (!_dlistFailed && gRecordingCommandMode) {
    // State set after the last draw is still pending and belongs to the list, so it is written
    // before the call sequence is built.
    flushState();
    writeRenderListCallSequence(handle);
    record = renderListRecord(handle);
    // A list called after the matrices lends its dequantisation.
    if (const RenderListRecord* called = renderListRecord(calledListAfterMatrices(handle))) {
      record->texScale = called->texScale;
      record->texOffset = called->texOffset;
      const RenderListPatch* patches = renderListPatches(record->map);
      const int count = record->map ? record->map->getCount() : 0;
      // Entries that are not there come after every other.
      auto first = [&](uint8_t kind) {
        const int index = firstRenderListPatch(patches, count, kind);
        return index < 0 ? count : index;
      };
      const int world = first(RenderListPatch::kWorldMatrix);
      const int bones = first(RenderListPatch::kBoneMatrices);
      const int call = first(RenderListPatch::kCall);
      // The called list's vertex scale counts only if no matrix was recorded ahead of the call.
      // With five entries, a world matrix at 2, no bones (5) and the call at 1, it is taken over;
      // with the call at 3 this list keeps its own.
      if ((world == count && bones == count) || (call < world && call < bones)) {
        record->vertScale = called->vertScale;
        record->vertOffset = called->vertOffset;
        record->vertScaleOffsetMatrix = called->vertScaleOffsetMatrix;
      }
    }
    record->isCommandList = 1;
    _currentTex = -1;
  } else if (!_dlistFailed) {
    // After the last draw's words; a chunk leaves room behind its limit.
    record->isCommandList = 0;
    // In geometry mode endRenderListChunk closes the chunk after a draw, so used already points
    // behind the last words.
    RenderListRecord* last = lastRenderListRecord(handle);
    *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(last->buffer + last->used)) = kGeReturnWord;
    last->used += 4;
  }
  closeRenderListChunk();

  if (!_dlistFailed) {
    RenderListRecord* last = lastRenderListRecord(handle);
    // Gives back the unused end of the last buffer. If the resize fails, capacity keeps the old
    // size and the list is used as it is.
    if (last->used < last->capacity && resizeRenderListBuffer(handle, last, last->used)) last->capacity = last->used;
    // Runs after the trimming, since a resized buffer may lie at another address and the links
    // have to match the final one.
    relinkRenderList(handle);
  }
  // A failed list is left empty, so that no call reaches half a recording.
  if (_dlistFailed) dropRenderListContents(handle);

  // Keeps the command byte and bit 7 and clears the other argument bits: 0x2A000095 would become
  // 0x2A000080. The word is then marked so that it is sent again.
  GeCommandShadow[0x2A] &= 0xFF000080u;
  markCommandDirty(0x2A);
  // The recording may have left the vertex dequantisation out: the next
  // draw applies its source's again.
  _dirtyState |= kDirtyVertexFormat;
  _currentDListHandle = -1;
  gRecordingCommandMode = false;
  // The GE reads memory past the processor's data cache, so the recorded words must be written
  // back before a call can reach them.
  sceKernelDcacheWritebackAll();
  // The lists that call this one call what was just recorded.
  if (!_dlistFailed) updateRenderListCallers(handle, false);
  return _dlistFailed ? 0 : 1;
}

// Steps out of a recording so that commands go to the frame's list again. The returned value holds
// all that resumeRenderList needs to carry on, so the caller must keep it and hand it back.
igPSPVisualContext::SuspendedRenderList igPSPVisualContext::suspendRenderList() {
  SuspendedRenderList suspended;
  if (_currentDListHandle < 0) return suspended;
  suspended.handle = _currentDListHandle;
  suspended.commandMode = gRecordingCommandMode;
  suspended.failed = _dlistFailed;
  // Read before the chunk is closed, because closing ends the redirection this flag reports.
  suspended.redirected = _pFifoListSavedTail != nullptr;
  closeRenderListChunk();
  _currentDListHandle = -1;
  gRecordingCommandMode = false;
  return suspended;
}

void igPSPVisualContext::resumeRenderList(const SuspendedRenderList& suspended) {
  // Nothing happens if no recording was suspended or if another one has been begun in the
  // meantime.
  if (suspended.handle < 0 || _currentDListHandle >= 0) return;
  _currentDListHandle = suspended.handle;
  gRecordingCommandMode = suspended.commandMode;
  _dlistFailed = suspended.failed;
  // A geometry list between two draws was not redirected; its next draw does that in
  // beginRecordedChunk.
  if (!suspended.redirected) return;
  // The frame's list may have grown during the pause, so its present tail is saved and not the one
  // from before.
  _pFifoListSavedTail = _pFifoListTail;
  RenderListRecord* last = lastRenderListRecord(suspended.handle);
  // A failed recording writes on into the scratch buffer.
  if (last && last->buffer && !_dlistFailed) {
    pointRenderListFifo(last);
  } else {
    _dlistFailed = true;
    discardRenderListWrites();
  }
}

// --- Chunks ----------------------------------------------------------------------

bool igPSPVisualContext::beginRecordedChunk() {
  // A saved tail means that writes already go into the list, so only the start of the draw has to
  // be marked.
  if (_pFifoListSavedTail) {
    // Command mode: the draw is a block of its own, closed by a return.
    return addRenderListPatch(RenderListPatch::kGeometry) != nullptr;
  }
  RenderListRecord* record = renderListRecord(_currentDListHandle);
  if (!record) return false;

  if (gRecordingCommandMode) {
    // Neutral values, which endRenderList may replace with those of a called list.
    record->texScale = {1.0f, 1.0f};
    record->texOffset = {0.0f, 0.0f};
    record->vertScale = {1.0f, 1.0f, 1.0f};
    record->vertOffset = {0.0f, 0.0f, 0.0f};
    record->vertScaleOffsetMatrix = nullptr;
    record->texScaleOffsetMatrix = nullptr;
  } else if (igPSPVertexArray1_1* array = _pVertexArray) {
    // The record holds one set of scales for the whole list, and each geometry draw writes it
    // again. Draws recorded into the same list therefore have to share their dequantisation, which
    // callRenderList applies once ahead of them all.
    const float scale = array->_vertScale;
    record->vertScale = {scale, scale, scale};
    record->vertOffset = {0.0f, 0.0f, 0.0f};
    record->texScale = {array->_texScale, array->_texScale};
    record->texOffset = {0.0f, 0.0f};
    record->vertScaleOffsetMatrix = array->_vertScaleOffsetMatrix;
    record->texScaleOffsetMatrix = array->_texScaleOffsetMatrix;
    // The GE cannot replay what the processor skins.
    if (array->_softwareSkinning) _dlistFailed = true;
  } else if (igVertexArray2* bound = _vertexArray2[0];
             bound && bound->_vertexStream && bound->_vertexStream->isOfType(igPSPVertexStream::getClassMeta())) {
    auto* stream = static_cast<igPSPVertexStream*>(bound->_vertexStream);
    record->vertScale = stream->_vertScale;
    record->vertOffset = stream->_vertOffset;
    record->texScale = stream->_texScale;
    record->texOffset = stream->_texOffset;
    record->vertScaleOffsetMatrix = stream->_vertScaleOffsetMatrix;
    record->texScaleOffsetMatrix = stream->_texScaleOffsetMatrix;
    if (stream->_softwareSkinning) _dlistFailed = true;
  }
  record->colour = getColorPacked();

  // From here on writes go to the list, and the saved tail is both the way back and the sign that
  // redirection is active.
  _pFifoListSavedTail = _pFifoListTail;
  RenderListRecord* last = lastRenderListRecord(_currentDListHandle);
  // Only the first draw allocates; later draws continue in the last buffer of the chain.
  if (!last->buffer) {
    uint32_t videoBlock = 0;
    void* buffer = allocateRenderListBuffer(RenderListRecord::kChunkBytes, videoBlock);
    if (!buffer) {
      _dlistFailed = true;
      // The draw's words still need somewhere to go, so they run into a scratch buffer and the
      // method returns true. The failure shows up when endRenderList returns 0.
      discardRenderListWrites();
      return true;
    }
    last->buffer = geAddress(buffer);
    last->videoBlock = videoBlock;
    last->capacity = RenderListRecord::kChunkBytes;
    last->used = 0;
  }
  pointRenderListFifo(last);
  return true;
}

// Closes what beginRecordedChunk opened. A geometry draw hands the tail back to the frame's list,
// while a draw in a command list stays in the stream and gets a return word, so that it can be
// called as a block by itself.
void igPSPVisualContext::endRenderListChunk() {
  if (!recordingCommandList()) {
    closeRenderListChunk();
    return;
  }
  uint32_t* out = getWritePointer();
  *out++ = kGeReturnWord;
  setWritePointer(out);
}

// --- Calls -------------------------------------------------------------------------

int igPSPVisualContext::callRenderList(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  // An unknown or empty list, or the one being recorded, is not called, and the caller gets 0.
  if (!record || !record->buffer || handle == _currentDListHandle) return 0;

  applyVertexDequantisation(record->vertScale, record->vertOffset, record->texScale, record->texOffset,
                            record->vertScaleOffsetMatrix, record->texScaleOffsetMatrix);
  // The list's own dequantisation has just been applied. With the flag still set, flushState would
  // put the current vertex source's back over it.
  _dirtyState &= ~kDirtyVertexFormat;
  flushState();
  // Added after the flush, so that the entry comes behind any matrices the flush recorded.
  // endRenderList relies on this order when it compares their positions.
  if (RenderListPatch* entry = addRenderListPatch(RenderListPatch::kCall)) entry->handle = handle;

  record = renderListRecord(handle);
  const uint32_t vertexCount = record->vertexCount;
  const uint32_t primitiveCount = record->primitiveCount;
  countDraw(static_cast<int>(vertexCount), static_cast<int>(primitiveCount));
  countStatistic(kStatRenderListVertices, vertexCount);
  countStatistic(kStatRenderListPrimitives, primitiveCount);
  record = renderListRecord(handle);
  // A command list may change texture and scales on its own, so what the context remembers of them
  // no longer holds.
  if (record->isCommandList) {
    _currentTex = -1;
    resetScaleOffsets();
  }
  // One past the present tail's sequence is the number waitForRenderListIdle later waits for.
  markRenderListCalled(handle, _currentFifoTailSequence + 1);
  // Within a command recording the kCall entry stands for the call, and no call word is written
  // here.
  if (recordingCommandList()) return 1;

  uint32_t target = record->buffer;
  if (igRenderListMapList* map = record->map) {
    // A command list is replayed when clipping is on or when its transforms rotate through two or
    // more copies. With one copy and clipping off the GE calls the prepared callSequence; a
    // geometry list has no map and its buffer is called directly.
    if ((_clippingState && getClippingState()) || map->_transformBufferCount >= 2) {
      replayRenderList(handle);
      return 1;
    }
    target = record->callSequence;
  }
  reserve(8);
  setWritePointer(writeGeAddress(getWritePointer(), 0x0A, target));
  return 1;
}

// Passes the sequence on to nested lists, because the GE reads their buffers during the outer call
// as well. Waiting for a nested list thus covers calls made through another list.
void igPSPVisualContext::markRenderListCalled(int handle, uint32_t sequence, int depth) {
  RenderListRecord* record = renderListRecord(handle);
  if (!record) return;
  record->lastSequence = sequence;
  // Calls nest a few levels at most; a list that calls itself ends here.
  if (!record->map || depth >= kMostNestedRenderListCalls) return;
  const RenderListPatch* patches = renderListPatches(record->map);
  for (int i = 0; i < record->map->getCount(); ++i)
    if (patches[i].type == RenderListPatch::kCall && patches[i].handle != handle)
      markRenderListCalled(patches[i].handle, sequence, depth + 1);
}

// --- Transform copies ------------------------------------------------------------

void igPSPVisualContext::advanceRenderListBuffer(int handle) {
  RenderListRecord* record = renderListRecord(handle);
  igRenderListMapList* map = record ? record->map : nullptr;
  if (!map || map->_transformBufferCount == 0) return;
  // With three copies the index runs 0, 1, 2, 0; with one it stays 0. A count of 0 has returned
  // above, which keeps the remainder from dividing by zero.
  map->_transformBufferWriteIndex = (map->_transformBufferWriteIndex + 1) % map->_transformBufferCount;
}

namespace {

// The copy to write this frame: with two copies or more the map's write
// index, else 0.
int transformCopyToWrite(const RenderListRecord* record) {
  const igRenderListMapList* map = record ? record->map : nullptr;
  return map && map->_transformBufferCount >= 2 ? static_cast<int>(map->_transformBufferWriteIndex) : 0;
}

}  // namespace

// Returns the index of the transform copy to write for handle, and through out the vertex
// scale-offset matrix of other, or of handle itself when other is -1. The pointer is null if that
// list is unknown, and out may be null if it is not wanted.
int igPSPVisualContext::getRenderListAddress(int handle, int other, Math::igMatrix44f** out) {
  const RenderListRecord* source = renderListRecord(other == -1 ? handle : other);
  if (out) *out = source ? source->vertScaleOffsetMatrix : nullptr;
  return transformCopyToWrite(renderListRecord(handle));
}

// The same as getRenderListAddress, but out receives the texture scale-offset matrix.
int igPSPVisualContext::getRenderListHandle(int handle, int other, Math::igMatrix44f** out) {
  const RenderListRecord* source = renderListRecord(other == -1 ? handle : other);
  if (out) *out = source ? source->texScaleOffsetMatrix : nullptr;
  return transformCopyToWrite(renderListRecord(handle));
}

}  // namespace Gap::Gfx
