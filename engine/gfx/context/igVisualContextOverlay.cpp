// The rendering context's generic services around the frame: the frame-rate
// measurement and its text, the handle-pool dump, the driver-database step
// and the texture manager's creation from the registry.
#include <cstdio>
#include <cstring>

#include "engine/core/object/igContextList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igDriverDatabase.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igStringObj.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/texture/igTextureManager.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// One measuring period of the frame rate, shared by every context.
struct FrameRateAccumulators {
  float frameSeconds = 0.0f;
  float renderSeconds = 0.0f;
  int frames = 0;
  // Starts far above a real frame time, so the first frame of a period replaces it; longest starts
  // at 0 for the same reason.
  float shortest = 1000000.0f;
  float longest = 0.0f;
  // The average render time of the last period, in milliseconds.
  float averageRenderMilliseconds = 0.0f;
  // Holds the last finished period's line, which is drawn until the next period ends. It is empty
  // during the first period.
  char text[100] = {};
};

// Two contexts that both report frames add to the same sums, so a period then fills from both.
FrameRateAccumulators gFrameRate;

}  // namespace

// Adds one frame to the running period, rewrites the text once the period is full, then shows the
// text on screen or prints it.
void igVisualContext::updateFrameRate(float frameSeconds, float renderSeconds) {
  FrameRateAccumulators& rate = gFrameRate;
  rate.frameSeconds += frameSeconds;
  rate.renderSeconds += renderSeconds;
  rate.frames += 1;
  if (frameSeconds < rate.shortest) rate.shortest = frameSeconds;
  if (frameSeconds > rate.longest) rate.longest = frameSeconds;
  // A period ends at 1.5 seconds of summed frame time. Frames of 0.25, 0.5 and 0.75 seconds fill
  // one: 3 / 1.5 gives 2 frames per second, and the bracket shows the rates of the longest and the
  // shortest frame, 1 and 4 after rounding. Neither divisor can be zero here, as the frame was
  // counted above.
  if (rate.frameSeconds >= 1.5f) {
    const float framesPerSecond = static_cast<float>(rate.frames) / rate.frameSeconds;
    rate.averageRenderMilliseconds = 1000.0f * rate.renderSeconds / static_cast<float>(rate.frames);
    // Bounded: odd frame times (0 or negative) print long numbers.
    std::snprintf(rate.text, sizeof rate.text, "[%2.0f:%2.0f] %3.0f fps/f", 1.0f / rate.longest, 1.0f / rate.shortest,
                  framesPerSecond);
    // The reset follows the formatting, which still needs the sums and extremes. The average and
    // the text are kept.
    rate.frameSeconds = 0.0f;
    rate.renderSeconds = 0.0f;
    rate.frames = 0;
    rate.shortest = 1000000.0f;
    rate.longest = 0.0f;
  }
  if (!_commandLineFrameRate) {
    drawFrameRateText(0, 0, rate.text);
  } else if (rate.frames == 0) {
    igStdOutPrintf("FRAME RATE:       %s\n", rate.text);
    igStdOutFlush();
  }
}

// Prints the eight pool sizes under a heading. A null title selects the default one, and a title
// longer than 63 characters is cut.
void igVisualContext::dumpHandles(const char* title) {
  char heading[64];
  std::snprintf(heading, sizeof heading, "%s", title ? title : "igVisualContext Handles");
  unsigned int sizes[8] = {};
  // The order of the pointers must match the order of the labels printed below.
  getHandlePoolSizes(&sizes[0], &sizes[1], &sizes[2], &sizes[3], &sizes[4], &sizes[5], &sizes[6], &sizes[7]);
  igStdOutPrintf(
      "%s:\n"
      "    IG_GFX_VC_RD_ARRAY_SIZE             = %u\n"
      "    IG_GFX_VC_LIGHT_ARRAY_SIZE          = %u\n"
      "    IG_GFX_VC_TEXTURE_ARRAY_SIZE        = %u\n"
      "    IG_GFX_VC_CLUT_ARRAY_SIZE           = %u\n"
      "    IG_GFX_VC_RENDERLIST_ARRAY_SIZE     = %u\n"
      "    IG_GFX_VC_SHADERCONSTANT_ARRAY_SIZE = %u\n"
      "    IG_GFX_VC_VSHADER_ARRAY_SIZE        = %u\n"
      "    IG_GFX_VC_PSHADER_ARRAY_SIZE        = %u\n",
      heading, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6], sizes[7]);
  igStdOutFlush();
}

// Lets the driver database describe this context and then write its settings to the registry. The
// context is passed in a temporary one-entry list.
void igVisualContext::loadDriverDatabase() {
  igCoreState* core = igCoreState::getInstance();
  igRegistry* registry = gfxRegistry();
  igDriverDatabase* database = core ? core->_driverDatabase : nullptr;
  igContextList* contexts = igContextList::instantiateFromPool(getInternalMemoryPool());
  // Stays false without a registry, so the database is then still consulted.
  bool ignore = false;
  if (registry) registry->getBoolValue(kRegistrySection, "ignoreDriverDatabase", ignore, false, true);
  if (!ignore && database && contexts) {
    // The slot is written directly, without adding a reference, and only if setCount reports
    // success with 0.
    if (contexts->setCount(1, 4) == 0) static_cast<igObject**>(contexts->getData())[0] = this;
    database->fillProperties(contexts);
    igSmartPointer<igStringObj> fileName;
    const bool named =
        registry && registry->getStringValue(kRegistrySection, "driverDatabaseFile", fileName, "", false);
    if (named) {
      const char* name = fileName ? fileName->getText() : nullptr;
      // An empty name reads the database's own file.
      if (database->load(name && *name ? name : nullptr, nullptr)) database->apply(registry, kRegistrySection, true);
    }
    // Runs even if no file was named or loading failed, and the registry may be null here.
    database->finishApply(registry);
    // Emptied before the list is released, so the release finds no entry for the uncounted
    // context.
    contexts->setCount(0, 4);
  }
  igObject::releaseIfSet(contexts);
}

void igVisualContext::initializeTextureManager() {
  // Created before the old manager is let go: if creation fails, the current manager and both
  // flags stay unchanged.
  igTextureManager* manager = igTextureManager::createFromSettings(getMemoryPool());
  if (!manager) return;
  igObject::releaseIfSet(_textureManager);
  // Stored without a further reference; releaseTextureManager drops the one held here.
  _textureManager = manager;
  _useGlobalTextureWrap = true;
  _useGlobalTextureFilter = true;
}

void igVisualContext::releaseTextureManager() {
  if (!_textureManager) return;
  // Shut down while the member is still set, so code reached from there can find the manager. The
  // member is cleared before the release, so the context does not point to a manager that may be
  // dying. A second call returns at the null check.
  _textureManager->shutdown();
  igTextureManager* manager = _textureManager;
  _textureManager = nullptr;
  manager->release();
}

}  // namespace Gap::Gfx
