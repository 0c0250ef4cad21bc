/*
 * Turns a text description into an edit record and writes that record as a save folder. Each
 * line's first word picks an action from a table; the action reads the remaining words and calls a
 * setter or event writer of the edit. The finished chart then supplies the save's texts and its
 * encoded data file, with two drawn images beside them. Text lines pass through the game's text
 * tables, which have to be registered before a description is read; the sample save registers them
 * itself and takes them out again when it is done.
 */
#include "tools/discgen/KruEditSave.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/GameTextConversion.h"
#include "game/app/GameTextTables.h"
#include "game/app/save/CKruEditSave.h"
#include "game/app/save/SaveKeys.h"
#include "platform/utility/savedata_store.h"
#include "tools/discgen/DescriptionLines.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruSaveImages.h"
#include "tools/discgen/KruTextTables.h"

namespace koru2::discgen {
namespace {

constexpr const char* kEditGameName = "KRUA00012";
constexpr int kIconImage = 2332;
constexpr int kPictureImage = 2333;
// A description's slot within a measure runs from 0 to 7; the same factor bounds holds, durations
// and spans, which may be as long as all measures together.
constexpr int kSlotsPerMeasure = 8;
constexpr int kMeasureFlagColours = 6;
constexpr int32_t kStartTempo = 120;
// An index of the kind a "signature" line takes (0 to 3), not a number of beats.
constexpr int32_t kStartSignature = 3;

// CKruEditSave's texts for a chart: the save's own titles and detail.
class EditSaveTexts : public CKruEditSave {
 public:
  // Derives from the save class to reach its title and detail members. The chart is handed over
  // before SetTitles runs, so the class already has its data when the texts are made. The const is
  // cast away only to suit SetData's parameter.
  platform::utility::SavedataMetadata Metadata(const EditChart& chart) {
    SetData(const_cast<EditChart*>(&chart), static_cast<int32_t>(sizeof chart));
    SetTitles();
    platform::utility::SavedataMetadata metadata;
    metadata.dataSize = static_cast<uint32_t>(sizeof chart);
    metadata.parentalLevel = _parentalLevel;
    // Each copy is as long as the metadata's own array, so the save class's arrays must be at
    // least that long.
    std::memcpy(metadata.title, _title, sizeof metadata.title);
    std::memcpy(metadata.savedataTitle, _saveTitle, sizeof metadata.savedataTitle);
    std::memcpy(metadata.detail, _detail, sizeof metadata.detail);
    return metadata;
  }
};

using koru2::description::Words;

// UTF-8 as game text of at most `limit` bytes; false when it does not come
// back whole (too long, or a character game text lacks).
bool ToGameText(const std::string& utf8, size_t limit, std::string& game) {
  // The limit passed in must stay below the buffer's 256 bytes. Zero filling leaves an empty
  // string if the conversion writes nothing.
  char buffer[256] = {};
  ui::Utf8ToGameText(buffer, static_cast<int32_t>(limit), utf8.c_str());
  // Converting back shows any loss: a text that was cut short or had a character replaced no
  // longer equals its source. That turns a silently shortened title into an error on its line.
  char back[1024] = {};
  ui::GameTextToUtf8(back, sizeof back, buffer);
  game = buffer;
  // An empty text is refused as well, so a "title", "subtitle" or "text" line must carry some
  // words.
  return !utf8.empty() && utf8 == back && game.size() <= limit;
}

// An absolute slot from a measure and a slot in it.
bool Place(Words& words, const CKruEditData& edit, int32_t& slot) {
  // Takes two words from the line, the measure first. The edit is asked where the measure starts,
  // so "2 4" means four slots after the start of measure 2, and event lines need not know absolute
  // slots.
  int32_t measure = 0, inMeasure = 0;
  if (!words.Int(measure, 0, kEditMeasures - 1) || !words.Int(inMeasure, 0, kSlotsPerMeasure - 1)) return false;
  slot = edit.MeasureStartSlot(measure) + inMeasure;
  return true;
}

// Nine numbers in the order eye, target, up, each as x, y, z. Reading stops at the first bad word,
// leaving the key partly filled, so the caller must drop it on false.
bool Camera(Words& words, CKruEditData::CameraKey& key) {
  return words.Float(key.eye.x) && words.Float(key.eye.y) && words.Float(key.eye.z) && words.Float(key.target.x) &&
         words.Float(key.target.y) && words.Float(key.target.z) && words.Float(key.up.x) && words.Float(key.up.y) &&
         words.Float(key.up.z);
}

// What a line does to the edit: false when a word is wrong or a writer
// refuses the event.
using LineAction = std::function<bool(Words&, CKruEditData&)>;

// Built on the first call and shared afterwards. Most actions are one chain of && whose
// left-to-right order is the order of words on the line, so moving a term changes the text format.
// Done() comes after the last word to refuse surplus ones, and the Put call comes last, so an
// event is written only once its whole line has been accepted. A Put result of 0 means the edit
// refused the event.
const std::map<std::string, LineAction>& Actions() {
  static const std::map<std::string, LineAction> actions{
      {"title",
       [](Words& w, CKruEditData& edit) {
         // Rest() takes what remains of the line, spaces between words included in the title's
         // text, so no Done() follows.
         std::string game;
         if (!ToGameText(w.Rest(), CKruEditData::kTextBytes, game)) return false;
         edit.SetTitle(game.c_str());
         return true;
       }},
      {"subtitle",
       [](Words& w, CKruEditData& edit) {
         std::string game;
         if (!ToGameText(w.Rest(), CKruEditData::kTextBytes, game)) return false;
         edit.SetSecondText(game.c_str());
         return true;
       }},
      {"length",
       [](Words& w, CKruEditData& edit) {
         int32_t m = 0;
         // Zero is refused here, although measures elsewhere count from 0: a song is at least one
         // measure long.
         if (!w.Int(m, 1, kEditMeasures - 1) || !w.Done()) return false;
         edit.SetSongLength(m);
         return true;
       }},
      {"stage-slot",
       [](Words& w, CKruEditData& edit) {
         int32_t i = 0, id = 0;
         if (!w.Int(i, 0, kEditStageSlotCount - 1) || !w.Int(id, 0, stage::kBuiltInStageCount - 1) || !w.Done())
           return false;
         // Stages and hand items share one slot table, each kind from its own first index. The
         // line counts from 0 within its kind, and the offset must be added or the entry lands
         // among another kind's.
         edit.GetSlotTable()[kEditStageSlotFirst + i] = id;
         return true;
       }},
      {"hand-item-slot",
       [](Words& w, CKruEditData& edit) {
         int32_t i = 0, id = 0;
         if (!w.Int(i, 0, kEditHandItemSlotCount - 1) || !w.Int(id, 0, stage::kBuiltInHandItemCount - 1) || !w.Done())
           return false;
         edit.GetSlotTable()[kEditHandItemSlotFirst + i] = id;
         return true;
       }},
      {"tempo",
       [](Words& w, CKruEditData& edit) {
         int32_t m = 0, bpm = 0;
         if (!w.Int(m, 0, kEditMeasures - 1) || !w.Int(bpm, 1, 999) || !w.Done()) return false;
         edit.SetTempo(m, bpm);
         return true;
       }},
      {"signature",
       [](Words& w, CKruEditData& edit) {
         int32_t m = 0, index = 0;
         if (!w.Int(m, 0, kEditMeasures - 1) || !w.Int(index, 0, 3) || !w.Done()) return false;
         edit.SetTimeSignature(m, index);
         return true;
       }},
      {"bonus",
       [](Words& w, CKruEditData& edit) {
         int32_t first = 0, last = 0;
         // The range may be a single slot, as first and last may be equal; only a last slot before
         // the first is refused.
         if (!Place(w, edit, first) || !Place(w, edit, last) || !w.Done() || last < first) return false;
         edit.SetBonusRange(first, last);
         return true;
       }},
      {"mark",
       [](Words& w, CKruEditData& edit) {
         int32_t measure = 0, slot = 0, colour = 0;
         if (!w.Int(measure, 0, kEditMeasures - 1) || !w.Int(slot, 0, kSlotsPerMeasure - 1) ||
             !w.Int(colour, 1, kMeasureFlagColours) || !w.Done())
           return false;
         // Marks go straight into the chart, whose flags are indexed by measure and slot. That is
         // why this line reads the two words itself and does not use Place, which would merge them
         // into one absolute slot.
         edit.GetChart().measureFlags[measure][slot] = static_cast<uint8_t>(colour);
         return true;
       }},
      {"note",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, type = 0, hold = 0;
         float x = 0, y = 0, angle = 0;
         // The line gives type before hold and ends with x, y and angle, while PutNote wants the
         // slot third.
         return Place(w, edit, slot) && w.Int(type, 0, 11) && w.Int(hold, 0, kEditMeasures * kSlotsPerMeasure) &&
                w.Float(x) && w.Float(y) && w.Float(angle) && w.Done() &&
                edit.PutNote(type, hold, slot, x, y, angle) != 0;
       }},
      {"camera",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, duration = 0, preset = 0;
         float ease = 0, strength = 0;
         CKruEditData::CameraKey start{}, end{};
         // The words come as duration, preset, ease, strength, then the start and end keys: 18
         // numbers for the two keys alone. PutCamera takes them in another order, so match
         // arguments by name when changing either side.
         return Place(w, edit, slot) && w.Int(duration, 0, kEditMeasures * kSlotsPerMeasure) &&
                w.Int(preset, 0, 65535) && w.Float(ease) && w.Float(strength) && Camera(w, start) && Camera(w, end) &&
                w.Done() && edit.PutCamera(duration, start, end, preset, slot, ease, strength) != 0;
       }},
      {"stage",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, stageSlot = 0;
         // The event holds an index into the stage slots, not a stage id; "stage-slot" lines are
         // what put an id into such a slot.
         return Place(w, edit, slot) && w.Int(stageSlot, 0, kEditStageSlotCount - 1) && w.Done() &&
                edit.PutStageSet(stageSlot, slot) != 0;
       }},
      {"text",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, span = 0, colour = 0;
         std::string game;
         // One byte of the line is kept for the terminating zero. The text comes last because
         // Rest() takes everything after the numbers.
         if (!Place(w, edit, slot) || !w.Int(span, 0, kEditMeasures * kSlotsPerMeasure) || !w.Int(colour, 0, 255) ||
             !ToGameText(w.Rest(), kEditTextLineBytes - 1, game))
           return false;
         int32_t inMeasure = 0;
         // PutTextLine has no slot parameter, so the cursor is moved to the event's place first.
         // The absolute slot is split again into its measure and the slot within it.
         edit.SetCursorMeasure(edit.SlotToMeasure(slot, &inMeasure));
         edit.SetCursorSlot(inMeasure);
         return edit.PutTextLine(game.c_str(), span, colour, 0) != 0;
       }},
      {"motion",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, motionSlot = 0, blend = 0;
         float speed = 0, start = 0;
         // The motion is named by its slot, and the singer is 0 or 1. Speed and start are read as
         // plain numbers without a range check here.
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(motionSlot, 0, kEditMotionSlotCount - 1) &&
                w.Int(blend, 0, 1) && w.Float(speed) && w.Float(start) && w.Done() &&
                edit.PutSingerMotion(singer, motionSlot, blend, slot, speed, start) != 0;
       }},
      {"expression",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, preset = 0;
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(preset, 0, 22) && w.Done() &&
                edit.PutExpression(singer, preset, slot) != 0;
       }},
      {"mouth",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, shape = 0;
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(shape, 0, 8) && w.Done() &&
                edit.PutMouthShape(singer, shape, slot) != 0;
       }},
      {"move",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, duration = 0;
         float x0 = 0, z0 = 0, x1 = 0, z1 = 0, a0 = 0, a1 = 0;
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(duration, 0, kEditMeasures * kSlotsPerMeasure) &&
                w.Float(x0) && w.Float(z0) && w.Float(x1) && w.Float(z1) && w.Float(a0) && w.Float(a1) && w.Done() &&
                edit.PutSingerMove(singer, duration, Gap::Math::igVec3f(x0, 0.0f, z0), Gap::Math::igVec3f(x1, 0.0f, z1),
                                   0, slot, a0, a1) != 0;
       }},
      {"hand",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, itemSlot = 0;
         // Besides the slot indexes, -1 is accepted here and passed on unchanged.
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(itemSlot, -1, kEditHandItemSlotCount - 1) &&
                w.Done() && edit.PutHandItem(singer, itemSlot, slot) != 0;
       }},
      {"attach",
       [](Words& w, CKruEditData& edit) {
         int32_t slot = 0, singer = 0, on = 0;
         return Place(w, edit, slot) && w.Int(singer, 0, 1) && w.Int(on, 0, 1) && w.Done() &&
                edit.PutModelAttach(singer, on, slot) != 0;
       }},
  };
  return actions;
}

}  // namespace

bool BuildEditFromText(const std::string& text, CKruEditData& edit, std::string& message) {
  // As a new edit starts: 120 BPM in 4/4 from measure 0, each kind's
  // default at slot 0.
  edit.ClearChart();
  edit.SetTempo(0, kStartTempo);
  edit.SetTimeSignature(0, kStartSignature);
  edit.GetEventList()->ResetWithDefaults(false);
  // The lines act directly on the edit, and a failure does not restore it: it has been cleared by
  // then and may hold the events of earlier lines. Callers should discard an edit after false.
  if (!koru2::description::ReadLines(text, Actions(), edit,
                                     "a value is missing, malformed or out of range, or the edit refuses it", message))
    return false;
  // "text" lines have moved the cursor's measure, so it is set back to the start.
  edit.SetCursorMeasure(0);
  return true;
}

std::string EditSaveFolder(const std::string& msRoot, const std::string& saveName) {
  // The save name follows the game name without a separator: "EDIT00" gives
  // PSP/SAVEDATA/KRUA00012EDIT00.
  return msRoot + "/PSP/SAVEDATA/" + kEditGameName + saveName;
}

bool WriteEditSave(const std::string& msRoot, const std::string& saveName, const CKruEditData& edit,
                   std::string& message) {
  const EditChart& chart = edit.GetChart();
  const auto metadata = EditSaveTexts().Metadata(chart);
  const std::vector<uint8_t> meta = platform::utility::EncodeMetadata(metadata);
  // The chart structure is encoded byte for byte as it lies in memory, so a change to its layout
  // changes the save's format.
  const std::vector<uint8_t> secure = platform::utility::EncodeSecureFile(kSaveKeyK, &chart, sizeof chart);
  std::string icon, picture;
  // Both images are made before the first file is written, so a failure here leaves the stick
  // untouched.
  for (const SaveImage& image : kSaveImages) {
    if (image.id == kIconImage && !writeSaveImageBytes(image, icon, message)) return false;
    if (image.id == kPictureImage && !writeSaveImageBytes(image, picture, message)) return false;
  }
  const std::filesystem::path folder = EditSaveFolder(msRoot, saveName);
  // The data file last, as the utility writes it: a folder without it holds
  // no save.
  return writeHostFile(folder / platform::utility::kSavedataIconFile, icon, message) &&
         writeHostFile(folder / platform::utility::kSavedataPictureFile, picture, message) &&
         writeHostFile(folder / platform::utility::kSavedataMetadataFile, std::string(meta.begin(), meta.end()),
                       message) &&
         writeHostFile(folder / platform::utility::kSavedataSecureFile, std::string(secure.begin(), secure.end()),
                       message);
}

bool WriteSampleEditSave(const std::string& msRoot, const std::string& dataDir, std::string& message) {
  std::error_code error;
  if (std::filesystem::exists(EditSaveFolder(msRoot, kSampleEditSave), error)) return true;
  std::string text, tableG, tableU;
  if (!readHostFile(dataDir + "/" + kSampleEditFile, text, message) || !WriteGameTextTables(tableG, tableU, message))
    return false;
  // The registered pointers lead into tableG and tableU, which end with this function. They must
  // stay unchanged while registered and be taken out before the return.
  ui::SetGameTextTables(reinterpret_cast<const uint8_t*>(tableG.data()),
                        reinterpret_cast<const uint8_t*>(tableU.data()));
  auto edit = std::make_unique<CKruEditData>();
  bool ok = BuildEditFromText(text, *edit, message);
  if (!ok) message = std::string(kSampleEditFile) + ": " + message;
  // From here failures are carried in ok instead of returning early, so the reset below is always
  // reached. Writing comes before that reset because the save's texts need the tables too.
  ok = ok && WriteEditSave(msRoot, kSampleEditSave, *edit, message);
  ui::SetGameTextTables(nullptr, nullptr);
  return ok;
}

}  // namespace koru2::discgen
