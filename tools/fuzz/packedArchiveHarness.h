// What the packed-archive fuzz harness and its regression test share: one
// input is the byte image of a packed archive file, put on "host0:" (a
// folder of the harness's own), activated as a packed archive over a
// synchronous device archive, and every file it lists read whole, then in
// part, in one batch; an input of odd length gives the packed archive a
// transfer buffer of its own, an even one borrows the device's. Whatever
// the image holds, nothing may be read or written outside the buffers, and
// the requests must end.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/io/igFileContext.h"
#include "engine/core/io/igFileDescriptor.h"
#include "engine/core/io/igPSPFolder.h"
#include "engine/core/io/igPackedArchive.h"
#include "engine/core/io/igSynchronousDeviceArchive.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igStringRefList.h"
#include "platform/io/devices.h"
#include "tools/packer/igArchiveSetup.h"

namespace Gap::Core::packedharness {

// At most this many files are read, each at most this long.
inline constexpr int kMaxFiles = 64;
inline constexpr uint64_t kMaxRead = 1 << 16;

struct Archives {
  std::string folder;
  igDeviceArchive* device = nullptr;
  igPackedArchive* packed = nullptr;
};

// The folder behind "host0:" and the two archives with their schedulers,
// made once per process (the Core must run).
inline Archives& archives() {
  static Archives made = [] {
    Archives a;
    char pattern[] = "/tmp/koru2-packed-fuzz-XXXXXX";
    if (const char* folder = mkdtemp(pattern)) a.folder = folder;
    platform::io::setDeviceRoot("host0:", a.folder.c_str());
    igPSPFolder::setDeviceKind(igPSPFolder::kDeviceHost);
    igFileContext* context = igFileContext::getFileContext();
    a.device = static_cast<igDeviceArchive*>(
        igMetaObject::createInstance(igSynchronousDeviceArchive::getClassMeta(), nullptr));
    a.packed = igPackedArchive::instantiateFromPool(nullptr);
    igRegisterArchiveScheduler(context, "fuzz.host", a.device);
    igRegisterArchiveScheduler(context, "fuzz.pack", a.packed);
    // The schedulers hold them now.
    a.device->release();
    a.packed->release();
    a.device->_buildFileIndices = false;
    a.packed->_target.adopt(igInternShared("fuzz.host"));
    a.packed->_archiveFilename.adopt(igInternShared("image.pak"));
    return a;
  }();
  return made;
}

// Little-endian words, and an image of the named files (the format's own
// layout), for seeds and tests.
inline std::string word(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

inline std::string image(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string data, table;
  for (const auto& [name, bytes] : files) {
    table += word(static_cast<uint32_t>(name.size())) + name + word(static_cast<uint32_t>(22 + data.size())) +
             word(static_cast<uint32_t>(bytes.size()));
    data += bytes;
  }
  table += word(7) + "EOFEOFE" + word(static_cast<uint32_t>(22 + data.size())) + word(0);
  const uint32_t tocOffset = static_cast<uint32_t>(22 + data.size());
  return std::string("\xDA\xFA", 2) + word(1) + word(2) + word(tocOffset + static_cast<uint32_t>(table.size())) +
         word(tocOffset) + word(static_cast<uint32_t>(table.size())) + data + table;
}

// Runs one image; a text naming what went wrong, or "".
inline std::string run(const uint8_t* data, std::size_t size) {
  Archives& a = archives();
  {
    std::ofstream out(a.folder + "/image.pak", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  igFileContext* context = igFileContext::getFileContext();
  if (!a.device->activate()) return "the device archive did not activate\n";
  a.packed->_bufferSize = size % 2 ? 512 : 0;
  std::string findings;
  if (a.packed->activate()) {
    igStringRef target;
    target.adopt(igInternShared("fuzz.pack"));
    igStringRefList* names = a.packed->listFiles();
    struct Read {
      igFileDescriptor* descriptor;
      std::vector<char> buffer;
    };
    std::vector<Read> reads;
    for (int i = 0; names && i < names->getCount() && i < kMaxFiles; ++i) {
      igFileDescriptor* descriptor = context->open(target, names->get(i).getString(), igFileDescriptor::kRead);
      if (!descriptor) continue;
      reads.push_back({descriptor, {}});
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (Read& read : reads) {
        const uint64_t whole = read.descriptor->_fileSize < kMaxRead ? read.descriptor->_fileSize : kMaxRead;
        // The second pass asks for a middle part and a little past the end.
        const uint64_t offset = pass == 0 ? 0 : whole / 2;
        const uint64_t length = pass == 0 ? whole : whole - offset + 3;
        read.buffer.assign(static_cast<size_t>(length) + 1, '\0');
        read.descriptor->_state = igFileDescriptor::kReady;
        context->setBufferWithSize(read.descriptor, read.buffer.data(), static_cast<unsigned int>(length));
        context->read(read.descriptor, length, offset);
      }
      for (Read& read : reads) {
        context->finishFor(read.descriptor);
        if (read.descriptor->_state == igFileDescriptor::kReading) findings += "a read did not end\n";
        if (read.descriptor->_bytesProcessed > read.buffer.size() - 1) findings += "a read went past its size\n";
      }
    }
    for (Read& read : reads) {
      context->setBufferWithSize(read.descriptor, nullptr, 0);
      read.descriptor->_state = igFileDescriptor::kReady;
      context->close(read.descriptor);
      read.descriptor->release();
    }
    igObject::releaseIfSet(names);
  }
  if (a.packed->_activated) a.packed->deactivate();
  a.device->deactivate();
  return findings;
}

}  // namespace Gap::Core::packedharness
