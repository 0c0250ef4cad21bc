// A disc the program can bind but holds none of the game's contents: its
// three archives, each of a few contents of plain bytes. Runs on it end, or
// are stopped, before anything is read from it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruDisc.h"

struct PlainDiscArchive {
  const char* name;
  const char* path;
};
inline constexpr PlainDiscArchive kPlainDiscArchives[] = {{"Koru2Data.cpk", koru2::discgen::kDiscDataArchive},
                                                          {"Koru2Script.cpk", koru2::discgen::kDiscScriptArchive},
                                                          {"Koru2Sound.cpk", koru2::discgen::kDiscSoundArchive}};

// Writes the plain disc into folder `disc`; answers false when it could not.
inline bool writePlainDisc(const std::string& disc) {
  for (const PlainDiscArchive& archive : kPlainDiscArchives) {
    discgen::KruArchiveWriter writer;
    for (uint16_t id = 0; id < 40; ++id)
      if (!writer.add(id, "file" + std::to_string(id) + ".bin", std::string(100 + id, 'a' + id % 26))) return false;
    const std::filesystem::path path = disc + "/" + archive.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << writer.bytes();
    if (!out) return false;
  }
  return true;
}
