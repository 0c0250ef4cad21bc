#include "tools/discgen/KruDisc.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/sg/igSgLibrary.h"
#include "platform/font/font_face.h"
#include "tools/discgen/KruArchiveWriter.h"
#include "tools/discgen/KruGallery.h"
#include "tools/discgen/KruGlyphFont.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruHub.h"
#include "tools/discgen/KruMovieWriter.h"
#include "tools/discgen/KruRoomItems.h"
#include "tools/discgen/KruRoomLayoutModels.h"
#include "tools/discgen/KruRoomModel.h"
#include "tools/discgen/KruRoomScenes.h"
#include "tools/discgen/KruRoomScripts.h"
#include "tools/discgen/KruSaveImages.h"
#include "tools/discgen/KruSingerModules.h"
#include "tools/discgen/KruSongCharts.h"
#include "tools/discgen/KruSoundSynth.h"
#include "tools/discgen/KruSpriteSetWriter.h"
#include "tools/discgen/KruStaffRoll.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/discgen/KruTitle.h"
#include "tools/discgen/PvScriptText.h"
#include "tools/discgen/igDiscAttachment.h"
#include "tools/discgen/igDiscEditResources.h"
#include "tools/discgen/igDiscEffects.h"
#include "tools/discgen/igDiscHandItems.h"
#include "tools/discgen/igDiscMoveMarker.h"
#include "tools/discgen/igDiscNotes.h"
#include "tools/discgen/igDiscSingerFiles.h"
#include "tools/discgen/igDiscStage.h"

namespace koru2::discgen {

namespace {

// The intro cards' first sprite set (song 0's) and the built-in songs.
constexpr int kIntroCardFirstSet = 1551;
constexpr int kBuiltInSongs = 47;
// The backing tracks' keys by music id modulo 6, semitones above C.
constexpr int kBackingKeys[6] = {0, 7, 2, 9, 5, 10};

// A whole decimal id in 0..65535.
bool readId(const std::string& text, int& id) {
  if (text.empty() || text.size() > 5) return false;
  id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return id <= 0xFFFF;
}

// The archives by contents.tsv's name, each content's bytes filled in by
// its source.
struct PendingContent {
  std::string name;
  std::string bytes;
  bool filled = false;
};
using PendingArchives = std::map<std::string, std::map<int, PendingContent>>;

bool fill(PendingArchives& archives, const std::string& archive, int id, const std::string& name, std::string bytes,
          std::string& message) {
  const std::string what = archive + " content " + std::to_string(id);
  const auto content = archives[archive].find(id);
  if (content == archives[archive].end()) {
    message = what + " (" + name + ") is not in contents.tsv";
    return false;
  }
  if (!name.empty() && content->second.name != name) {
    message = what + " is named " + name + " but contents.tsv names it " + content->second.name;
    return false;
  }
  if (content->second.filled) {
    message = what + " has two sources";
    return false;
  }
  content->second.bytes = std::move(bytes);
  content->second.filled = true;
  return true;
}

bool fillSounds(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  std::string text;
  if (!readHostFile(dataDir + "/sounds.tsv", text, message)) return false;
  std::vector<::discgen::SoundRow> rows;
  if (!::discgen::parseSoundTable(text, rows, message)) {
    message = "sounds.tsv: " + message;
    return false;
  }
  for (const ::discgen::SoundRow& row : rows) {
    std::vector<uint8_t> bytes;
    if (!::discgen::makeSound(row, bytes, message)) {
      message = "sounds.tsv " + row.name + ": " + message;
      return false;
    }
    if (!fill(archives, row.archive, row.id, row.name, std::string(bytes.begin(), bytes.end()), message)) return false;
  }
  return true;
}

// The charts' backing tracks, as their music streams. They are made on
// threads of their own, a track each, while the generator fills the other
// contents: encoding them is its longest step, and each track's bytes depend
// on its chart alone. Destroying the object waits for the threads.
class BackingTracks {
 public:
  explicit BackingTracks(const std::vector<SongChart>& charts) : charts_(charts), tracks_(charts.size()) {
    for (size_t i = 0; i < charts_.size(); ++i) {
      threads_.emplace_back([&chart = charts_[i], &track = tracks_[i]] {
        track =
            ::discgen::encodeBacking(chart.bpm, chart.meter, chart.beats, kBackingKeys[chart.music % 6], chart.music);
      });
    }
  }
  bool Fill(PendingArchives& archives, std::string& message) {
    for (std::jthread& thread : threads_) thread.join();
    for (size_t i = 0; i < charts_.size(); ++i) {
      if (!fill(archives, "sound", charts_[i].music, "", std::string(tracks_[i].begin(), tracks_[i].end()), message))
        return false;
    }
    return true;
  }

 private:
  const std::vector<SongChart>& charts_;
  std::vector<std::vector<uint8_t>> tracks_;
  std::vector<std::jthread> threads_;
};

// Sprite set n is description n - 1 and texture n of the data archive; the
// intro card of song s, set 1551 + 2 s, is titled with its chart's title.
bool fillSpriteSets(PendingArchives& archives, const std::string& dataDir, const std::vector<SongChart>& charts,
                    std::string& message) {
  for (const SpriteSetSource& set : kSpriteSets) {
    SpriteSetFiles files;
    std::string text;
    const std::string path = dataDir + "/sprites/" + set.descriptionFile;
    const int song = (set.number - kIntroCardFirstSet) / 2;
    const bool introCard = set.number % 2 == 1 && song >= 0 && song < kBuiltInSongs;
    const SongChart* chart = introCard ? chartOfSong(charts, dataDir, song) : nullptr;
    if (!readHostFile(path, text, message) ||
        !WriteSpriteSet(chart != nullptr ? TitleSpriteSet(text, chart->title) : text, files, message)) {
      message = std::string(set.descriptionFile) + ": " + message;
      return false;
    }
    if (!fill(archives, "data", set.number - 1, "", std::move(files.description), message) ||
        !fill(archives, "data", set.number, "", std::move(files.texture), message))
      return false;
  }
  return true;
}

// The conversion tables, and the glyphs of the characters data/ texts use.
bool fillTextTables(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  std::string tableG, tableU;
  std::vector<uint32_t> chars;
  GlyphFontFiles glyphs;
  if (!WriteGameTextTables(tableG, tableU, message) || !CollectTextChars(dataDir, chars, message) ||
      !WriteGlyphFont(tableG, tableU, chars, platform::font::kDefaultFontPath, glyphs, message))
    return false;
  for (int i = 0; i < kGlyphTextureCount; ++i) {
    if (!fill(archives, "data", kGlyphTextureFirstId + i, "", std::move(glyphs.textures[i]), message)) return false;
  }
  return fill(archives, "data", kGlyphListId, "", std::move(glyphs.glyphList), message) &&
         fill(archives, "data", kGameTextTableGId, "", std::move(tableG), message) &&
         fill(archives, "data", kGameTextTableUId, "", std::move(tableU), message);
}

// The hub's, the title's, the new game's and the gallery's files, from
// data/hub, data/title and data/gallery.
bool fillHubAndTitle(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  std::vector<HubContent> contents;
  if (!WriteHubContents(dataDir, contents, message) || !WriteTitleContents(dataDir, contents, message) ||
      !WriteGalleryContents(dataDir, contents, message))
    return false;
  for (HubContent& content : contents)
    if (!fill(archives, "data", content.id, content.name, std::move(content.bytes), message)) return false;
  return true;
}

// The bodies and heads of modules 1 to 105 in their looks from
// data/singers/modules.tsv.
bool fillModuleSingers(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  const std::string path = dataDir + "/singers/modules.tsv";
  std::string text;
  std::vector<Gap::Sg::discgen::SingerLook> looks;
  std::vector<ModuleSingerFile> files;
  if (!readHostFile(path, text, message)) return false;
  if (!ReadModuleLooks(text, looks, message) || !WriteModuleSingerFiles(looks, files, message)) {
    message = path + ": " + message;
    return false;
  }
  for (ModuleSingerFile& file : files)
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  return true;
}

// The IGB files of the stage, the singer, the notes, the hand items, the
// edit's attachment model and the placement editors' move marker.
bool fillStageScenes(PendingArchives& archives, std::string& message) {
  std::vector<Gap::Sg::discgen::DiscSceneFile> files;
  if (!Gap::Sg::discgen::writeStageFiles(files, message) || !Gap::Sg::discgen::writeSingerFiles(files, message) ||
      !Gap::Sg::discgen::writeNoteFiles(files, message) || !Gap::Sg::discgen::writeHandItemFiles(files, message) ||
      !Gap::Sg::discgen::writeAttachmentModelFile(files, message) ||
      !Gap::Sg::discgen::writeMoveMarkerFile(files, message))
    return false;
  for (Gap::Sg::discgen::DiscSceneFile& file : files)
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  return true;
}

// The songs' effect files: every data content of the songs' id range that
// contents.tsv names as one.
bool fillSongEffects(PendingArchives& archives, std::string& message) {
  using namespace Gap::Sg::discgen;
  for (int id = kSongEffectFirstId; id <= kSongEffectLastId; ++id) {
    const auto content = archives["data"].find(id);
    if (content == archives["data"].end() || content->second.name != songEffectFileName(id)) continue;
    std::string bytes;
    if (!writeSongEffectBytes(id, bytes, message) || !fill(archives, "data", id, "", std::move(bytes), message))
      return false;
  }
  return true;
}

// The fixed effect groups' files and their companions.
bool fillEffects(PendingArchives& archives, std::string& message) {
  Gap::Sg::igSgLibraryInit();
  for (int kind = 0; kind < Gap::Sg::discgen::kEffectKinds; ++kind) {
    const int id = Gap::Sg::discgen::kEffectFileIds[kind];
    std::string companion, effect;
    if (!Gap::Sg::discgen::writeEffectBytes(kind, 1.0f, companion, effect, message) ||
        !fill(archives, "data", id - 1, Gap::Sg::discgen::effectCompanionName(kind), std::move(companion), message) ||
        !fill(archives, "data", id, Gap::Sg::discgen::effectFileName(kind), std::move(effect), message))
      return false;
  }
  return fillSongEffects(archives, message);
}

// The edit catalogues' stages, props, hand items, effects and motion rows:
// every data content that contents.tsv names as one. Written after every
// other scene file: the IGB writer numbers types in the order it first met
// them, so the songs' files keep their bytes.
bool fillEditResources(PendingArchives& archives, std::string& message) {
  for (auto& [id, content] : archives["data"]) {
    if (content.filled || content.name != Gap::Sg::discgen::editResourceFileName(id)) continue;
    std::string bytes;
    if (!Gap::Sg::discgen::writeEditResourceBytes(id, bytes, message) ||
        !fill(archives, "data", id, "", std::move(bytes), message))
      return false;
  }
  return true;
}

// The room mode's own model when contents.tsv names it. Written last, so
// that the files before it keep their bytes.
bool fillRoomModel(PendingArchives& archives, std::string& message) {
  const auto content = archives["data"].find(Gap::Sg::discgen::kRoomModelFile);
  if (content == archives["data"].end() || content->second.name != Gap::Sg::discgen::kRoomModelName) return true;
  std::vector<Gap::Sg::discgen::DiscSceneFile> files;
  if (!Gap::Sg::discgen::writeRoomModelFile(files, message)) return false;
  for (Gap::Sg::discgen::DiscSceneFile& file : files)
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  return true;
}

// The room mode's themes, motion sets, hand items and effect groups.
// Written last: the IGB writer numbers types in the order it first met
// them, so the files before keep their bytes.
bool fillRoomScenes(PendingArchives& archives, std::string& message) {
  std::vector<Gap::Sg::discgen::RoomSceneFile> files;
  if (!Gap::Sg::discgen::writeRoomSceneFiles(files, message)) return false;
  for (Gap::Sg::discgen::RoomSceneFile& file : files) {
    const auto content = archives["data"].find(file.id);
    if (content == archives["data"].end()) continue;  // a table without the room
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  }
  return true;
}

// The room's item models, one per built-in item of the item catalogue.
// Written after the room's other scenes, so that those keep their bytes.
bool fillRoomItems(PendingArchives& archives, std::string& message) {
  std::vector<Gap::Sg::discgen::RoomSceneFile> files;
  if (!Gap::Sg::discgen::writeRoomItemFiles(files, message)) return false;
  for (Gap::Sg::discgen::RoomSceneFile& file : files) {
    const auto content = archives["data"].find(file.id);
    if (content == archives["data"].end()) continue;  // a table without the room
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  }
  return true;
}

// The layout editor's grids and markers. Written after the room's item
// models, so that those keep their bytes.
bool fillRoomLayout(PendingArchives& archives, std::string& message) {
  std::vector<Gap::Sg::discgen::RoomSceneFile> files;
  if (!Gap::Sg::discgen::writeRoomLayoutFiles(files, message)) return false;
  for (Gap::Sg::discgen::RoomSceneFile& file : files) {
    const auto content = archives["data"].find(file.id);
    if (content == archives["data"].end()) continue;  // a table without the room
    if (!fill(archives, "data", file.id, file.name, std::move(file.bytes), message)) return false;
  }
  return true;
}

// The staff roll's script, models and sprite sets, from data/staffroll/.
bool fillStaffRoll(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  Gap::Sg::igSgLibraryInit();
  std::vector<StaffRollContent> staffRoll;
  if (!WriteStaffRollContents(dataDir, staffRoll, message)) return false;
  for (StaffRollContent& content : staffRoll)
    if (!fill(archives, content.archive, content.id, content.name, std::move(content.bytes), message)) return false;
  return true;
}

// Every content of the script archive but the staff roll's is a
// music-video script, compiled from data/scripts/<name without ".bin">.pvs,
// or from the script that data/scripts/reuse.tsv names for it.
bool fillScripts(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  const std::map<std::string, std::string> reuse = readScriptReuse(dataDir);
  for (auto& [id, content] : archives["script"]) {
    if (id == kStaffRollScriptId) continue;  // the staff roll's own source (fillStaffRoll)
    if (isRoomScriptId(id)) continue;        // the room's own sources (fillRoomScripts)
    const std::string& name = content.name;
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".bin") != 0) {
      message = "script content " + std::to_string(id) + " (" + name + ") is not named <script>.bin";
      return false;
    }
    const std::string stem = name.substr(0, name.size() - 4);
    const auto reused = reuse.find(stem);
    const std::string source = "scripts/" + (reused != reuse.end() ? reused->second : stem) + ".pvs";
    std::string text;
    std::vector<int32_t> words;
    if (!readHostFile(dataDir + "/" + source, text, message) || !CompilePvScriptText(text, source, words, message) ||
        !fill(archives, "script", id, name, PvScriptBytes(words), message))
      return false;
  }
  return true;
}

// The room's script files, assembled from data/room/.
bool fillRoomScripts(PendingArchives& archives, const std::string& dataDir, std::string& message) {
  for (auto& [id, content] : archives["script"]) {
    if (!isRoomScriptId(id)) continue;
    std::string bytes;
    if (!writeRoomScriptBytes(dataDir, id, bytes, message) ||
        !fill(archives, "script", id, roomScriptFileName(id), std::move(bytes), message))
      return false;
  }
  return true;
}

bool writeArchive(const std::filesystem::path& path, const std::map<int, PendingContent>& contents,
                  const DiscProgress& progress, std::string& message) {
  ::discgen::KruArchiveWriter writer;
  for (const auto& [id, content] : contents) {
    if (!content.filled) {
      message =
          "content " + std::to_string(id) + " (" + content.name + ") of " + path.filename().string() + " has no source";
      return false;
    }
    if (!writer.add(static_cast<uint16_t>(id), content.name, content.bytes)) {
      message = "content " + std::to_string(id) + " (" + content.name + ") does not fit the archive";
      return false;
    }
  }
  if (!writeHostFile(path, writer.bytes(), message)) return false;
  if (progress)
    progress("wrote " + path.filename().string() + ": " + std::to_string(contents.size()) + " contents, " +
             std::to_string(writer.bytes().size()) + " bytes");
  return true;
}

}  // namespace

std::map<std::string, std::string> readScriptReuse(const std::string& dataDir) {
  std::map<std::string, std::string> reuse;
  std::ifstream in(dataDir + "/scripts/reuse.tsv");
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (header || tab == std::string::npos) {
      header = false;
      continue;
    }
    reuse[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return reuse;
}

bool parseContentsTable(const std::string& text, std::vector<ContentRow>& rows, std::string& message) {
  rows.clear();
  return forEachTableRow(text, [&](const std::string& where, const std::string& line) {
    std::istringstream fields(line);
    std::string idText;
    ContentRow row;
    std::getline(fields, row.archive, '\t');
    std::getline(fields, idText, '\t');
    std::getline(fields, row.name, '\t');
    if (row.archive != "data" && row.archive != "script" && row.archive != "sound") {
      message = where + "unknown archive \"" + row.archive + "\"";
      return false;
    }
    if (!readId(idText, row.id) || row.name.empty()) {
      message = where + "needs an id from 0 to 65535 and a name";
      return false;
    }
    for (const ContentRow& earlier : rows) {
      if (earlier.archive == row.archive && earlier.id == row.id) {
        message = where + "id " + idText + " is already in archive " + row.archive;
        return false;
      }
    }
    rows.push_back(std::move(row));
    return true;
  });
}

bool writeDisc(const std::string& root, const std::string& dataDir, std::string& message,
               const DiscProgress& progress) {
  std::string text;
  std::vector<ContentRow> rows;
  if (!readHostFile(dataDir + "/contents.tsv", text, message)) return false;
  if (!parseContentsTable(text, rows, message)) {
    message = "contents.tsv: " + message;
    return false;
  }
  PendingArchives archives{{"data", {}}, {"script", {}}, {"sound", {}}};
  for (const ContentRow& row : rows) archives[row.archive][row.id].name = row.name;
  // The cheap sources first, so that a bad table or script stops the
  // generator before it draws the sprite sets.
  std::vector<SongChart> charts;
  if (!fillSounds(archives, dataDir, message) || !fillScripts(archives, dataDir, message) ||
      !fillRoomScripts(archives, dataDir, message) || !readSongCharts(dataDir, charts, message))
    return false;
  BackingTracks tracks(charts);
  if (!fillSpriteSets(archives, dataDir, charts, message) || !fillTextTables(archives, dataDir, message) ||
      !fillStaffRoll(archives, dataDir, message) || !fillStageScenes(archives, message) ||
      !fillModuleSingers(archives, dataDir, message) || !fillEffects(archives, message) ||
      !fillHubAndTitle(archives, dataDir, message) || !tracks.Fill(archives, message) ||
      !fillEditResources(archives, message) || !fillRoomModel(archives, message) ||
      !fillRoomScenes(archives, message) || !fillRoomItems(archives, message) || !fillRoomLayout(archives, message))
    return false;

  // The save data's pictures in the data archive, the screenshots' on the disc.
  for (const SaveImage& image : kSaveImages) {
    std::string bytes;
    if (!writeSaveImageBytes(image, bytes, message) ||
        !fill(archives, "data", image.id, image.name, std::move(bytes), message))
      return false;
  }
  for (const SaveImage& image : kScreenshotImages) {
    std::string bytes;
    if (!writeSaveImageBytes(image, bytes, message) ||
        !writeHostFile(std::filesystem::path(root) / image.name, bytes, message))
      return false;
  }

  const std::filesystem::path base(root);
  if (!writeArchive(base / kDiscDataArchive, archives["data"], progress, message) ||
      !writeArchive(base / kDiscScriptArchive, archives["script"], progress, message) ||
      !writeArchive(base / kDiscSoundArchive, archives["sound"], progress, message))
    return false;
  const std::string movie = writeKruMovie(KruMovieSettings{});
  if (movie.empty()) {
    message = "the opening movie cannot be encoded";
    return false;
  }
  return writeHostFile(base / kDiscOpeningMovie, movie, message);
}

}  // namespace koru2::discgen
