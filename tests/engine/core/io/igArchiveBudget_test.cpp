// The time budget of archive services, on the manual clock: a device whose
// every transfer takes 1.5 ms serves two 6,144-byte chunks in a 4 ms
// synchronous service (a third, were it as long, would overrun it), and an
// asynchronous archive without a budget takes one step per service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/igAsynchronousDeviceArchive.h"
#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "platform/io/faults.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/services/igFreshCore.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Core::testing {
namespace {

// The bytes each service call of the archive delivers to one request.
std::vector<uint64_t> deliveries(igMetaObject* meta, const char* scheduler, uint64_t updateTime) {
  igFileContext* context = igFileContext::getFileContext();
  auto* archive = static_cast<igDeviceArchive*>(igMetaObject::createInstance(meta, nullptr));
  archive->_updateTime = static_cast<int64_t>(updateTime);
  archive->_bufferSize = meta == igAsynchronousDeviceArchive::getClassMeta() ? 6144 : 0;
  igFileScheduler* feeding = igRegisterArchiveScheduler(context, scheduler, archive);
  archive->release();
  std::vector<uint64_t> result;
  if (!feeding || !archive->activate()) return result;
  igStringRef target;
  target.adopt(igInternShared(scheduler));
  igFileDescriptor* descriptor = context->open(target, "budget.bin", igFileDescriptor::kRead);
  if (!descriptor) return result;
  std::vector<char> buffer(6144 * 5);
  context->setBufferWithSize(descriptor, buffer.data(), static_cast<unsigned int>(buffer.size()));
  context->read(descriptor, buffer.size(), 0);
  for (int pass = 0; pass < 100 && descriptor->_state == igFileDescriptor::kReading; ++pass) {
    const uint64_t before = descriptor->_bytesProcessed;
    context->service(feeding);
    if (descriptor->_bytesProcessed != before) result.push_back(descriptor->_bytesProcessed - before);
  }
  descriptor->release();
  archive->deactivate();
  return result;
}

TEST(ArchiveBudgetTest, ServicesStopBeforeAnItemWouldOverrunTheirBudget) {
  igRunInFreshCore([] {
    io_test::DeviceSandbox sandbox;
    sandbox.put("host0/budget.bin", std::string(6144 * 5, 'b'));
    igPSPFolder::setDeviceKind(igPSPFolder::kDeviceHost);
    platform::kernel::setManualClock(0);
    platform::io::setTransferTime(1500);
    std::string findings;
    // 4 ms: after two chunks of 1.5 ms, a third would end at 4.5 ms.
    if (deliveries(igSynchronousDeviceArchive::getClassMeta(), "sync", 4000000) !=
        std::vector<uint64_t>{12288, 12288, 6144})
      findings += "the synchronous service did not serve two chunks per 4 ms\n";
    // Without a budget an asynchronous service takes one step: the
    // positioning, the transfer and its completion come in separate ones.
    const std::vector<uint64_t> async = deliveries(igAsynchronousDeviceArchive::getClassMeta(), "async", 0);
    if (async != std::vector<uint64_t>(5, 6144))
      findings += "the asynchronous service did not deliver a chunk a step\n";
    platform::kernel::useRealClock();
    return findings;
  });
}

}  // namespace
}  // namespace Gap::Core::testing
