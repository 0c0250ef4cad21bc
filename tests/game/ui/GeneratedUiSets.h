// The disc's sprite sets as the generator writes them, mounted as the
// three disc archives of a device sandbox, so that tests load them by set
// number through the file loader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tests/test_paths.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruHub.h"
#include "tools/discgen/KruSpriteSetWriter.h"

namespace ui_test {

// Adds each named set to `writer`: its description as content number - 1,
// its texture as number. The sets of the generator's table first, then the
// hub's folder sets (data/hub/set<n>_*.txt).
inline void AddGeneratedSets(discgen::KruArchiveWriter& writer, std::initializer_list<int> numbers) {
  std::vector<int> folderSets(numbers);
  for (const koru2::discgen::SpriteSetSource& set : koru2::discgen::kSpriteSets) {
    std::erase(folderSets, set.number);
    bool wanted = false;
    for (int number : numbers) wanted = wanted || number == set.number;
    if (!wanted) continue;
    koru2::discgen::SpriteSetFiles files;
    std::string message;
    const std::string path = koru2SourcePath(std::string("data/sprites/") + set.descriptionFile).string();
    ASSERT_TRUE(koru2::discgen::WriteSpriteSetFile(path, files, message)) << message;
    const std::string name = "set" + std::to_string(set.number);
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number - 1), name + ".txt", files.description));
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(set.number), name + ".png", files.texture));
  }
  if (folderSets.empty()) return;
  std::vector<koru2::discgen::HubContent> contents;
  std::string message;
  ASSERT_TRUE(koru2::discgen::WriteFolderSpriteSets(koru2SourcePath("data/hub").string(), contents, message))
      << message;
  for (const koru2::discgen::HubContent& content : contents) {
    const bool texture = std::find(folderSets.begin(), folderSets.end(), content.id) != folderSets.end();
    const bool description = std::find(folderSets.begin(), folderSets.end(), content.id + 1) != folderSets.end();
    if (!texture && !description) continue;
    ASSERT_TRUE(writer.add(static_cast<uint16_t>(content.id), content.name, content.bytes));
  }
}

// Writes each named set into every archive of a fresh sandbox in `devices`.
inline void MountGeneratedSets(std::optional<io_test::DeviceSandbox>& devices, std::initializer_list<int> numbers) {
  discgen::KruArchiveWriter writer;
  AddGeneratedSets(writer, numbers);
  if (::testing::Test::HasFatalFailure()) return;
  // The texture writer works through host0:, which the sandbox remaps.
  devices.emplace();
  files_test::putDiscArchives(*devices, writer.bytes());
}

}  // namespace ui_test
