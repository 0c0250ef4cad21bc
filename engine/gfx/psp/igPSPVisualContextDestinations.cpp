// Render destinations of the console's context: the records of the
// render-destination pool and their queries.
#include <algorithm>

#include "engine/gfx/psp/HandlePool.h"
#include "engine/gfx/psp/RenderDestinationRecord.h"
#include "engine/gfx/psp/igPSPVisualContext.h"

namespace Gap::Gfx {

namespace {

// Frame buffers are laid out in rows of a multiple of 64 pixels.
constexpr int32_t kDestinationRowAlignment = 64;

// Width and height within what the context can draw (never negative), and
// the sizes that follow from them.
void sizeDestinationRecord(RenderDestinationRecord* record, int width, int height, int maxWidth, int maxHeight) {
  record->width = std::clamp(width, 0, std::max(maxWidth, 0));
  record->height = std::clamp(height, 0, std::max(maxHeight, 0));
  record->pixelCount = record->width * record->height;
  record->stride = (record->width + kDestinationRowAlignment - 1) / kDestinationRowAlignment * kDestinationRowAlignment;
}

// Keeps the screen's viewport while a texture destination is current: saved
// when a texture destination follows a screen destination (or none).
void saveMainViewport(igPSPVisualContext* context, const RenderDestinationRecord* next) {
  if (next->type != IG_GFX_RENDERDESTINATION_TEXTURE) return;
  const RenderDestinationRecord* current = context->currentRenderDestinationRecord();
  if (current && current->type == IG_GFX_RENDERDESTINATION_TEXTURE) return;
  context->_mainViewportX = context->_viewportX;
  context->_mainViewportY = context->_viewportY;
  context->_mainViewportW = context->_viewportW;
  context->_mainViewportH = context->_viewportH;
}

}  // namespace

RenderDestinationRecord* igPSPVisualContext::renderDestinationRecord(int handle) {
  if (!_pBufList) return nullptr;
  return static_cast<RenderDestinationRecord*>(handleRecord(static_cast<HandlePool*>(_pBufList), handle));
}

RenderDestinationRecord* igPSPVisualContext::currentRenderDestinationRecord() {
  return renderDestinationRecord(_currentBuf);
}

int igPSPVisualContext::createRenderDestination(const RenderDestinationDesc* description) {
  if (!description || !_pBufList) return -1;
  const int handle = allocateHandle(static_cast<HandlePool*>(_pBufList));
  RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return -1;
  sizeDestinationRecord(record, description->width, description->height, getCapability(IG_GFX_CAPABILITY_MAX_SIZE_X),
                        getCapability(IG_GFX_CAPABILITY_MAX_SIZE_Y));
  record->colorBits = description->colorBits;
  record->alphaBits = description->alphaBits;
  record->depthBits = description->depthBits;
  record->stencilBits = description->stencilBits;
  record->floatValue = description->floatValue;
  record->type = static_cast<IG_GFX_RENDERDESTINATION_TYPE>(description->type);
  const int32_t colorBits = record->colorBits;
  record->bytesPerPixel = (colorBits == 24 || colorBits == 32 || colorBits < 1) ? 4 : 2;
  record->pixelFormat = record->bytesPerPixel == 4 ? 3 : 0;
  record->colorTexture = -1;
  record->depthTexture = -1;

  saveMainViewport(this, record);
  // Current for the queries only: the GE is pointed at it by set or setup.
  _currentBuf = handle;
  return handle;
}

int igPSPVisualContext::getRenderDestination() { return _currentBuf; }

IG_GFX_RENDERDESTINATION_TYPE igPSPVisualContext::getRenderDestinationType(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->type : IG_GFX_RENDERDESTINATION_SINGLE_BUFFERED_VISUAL;
}

void igPSPVisualContext::getRenderDestinationSize(int handle, int* width, int* height) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  if (!record) return;
  if (width) *width = record->width;
  if (height) *height = record->height;
}

int igPSPVisualContext::getRenderDestinationColorBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->colorBits : 0;
}

int igPSPVisualContext::getRenderDestinationAlphaBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->alphaBits : 0;
}

int igPSPVisualContext::getRenderDestinationDepthBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->depthBits : 0;
}

int igPSPVisualContext::getRenderDestinationStencilBits(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->stencilBits : 0;
}

float igPSPVisualContext::getRenderDestinationFloat(int handle) {
  const RenderDestinationRecord* record = renderDestinationRecord(handle);
  return record ? record->floatValue : 0.0f;
}

}  // namespace Gap::Gfx
