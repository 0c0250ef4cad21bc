/*
 * Reads the chosen song from the game data and supplies its modules, title, singer names and
 * notices. A singer count of 0 means no song, and the song id is then not read. SetSongSingerLines
 * prepares lines that DrawSongSingerLines can print repeatedly at a changing alpha.
 */
#include "game/hub/selection/ModuleStateTexts.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/selection/CWindowModule.h"
#include "game/hub/selection/ModuleSongSingers.h"
#include "game/play/SongTable.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CWindowMusic.h"

namespace MyRoom {
namespace {

constexpr int32_t kLineX = 352;
constexpr int32_t kLineY[2] = {103, 136};
constexpr int32_t kChooseNotice = 41;
constexpr int32_t kModuleNotice = 27;
constexpr int32_t kSongModuleNotice = 26;
constexpr int32_t kClosingNotices[] = {2, 11};

}  // namespace

ModuleSong GetModuleSong(int32_t singerCount) {
  ModuleSong song{-1, -1};
  if (singerCount == 0) return song;
  const CGameData& game = GetGameData();
  play::GetSongValues(game, game.songId, &song.first, &song.second);
  return song;
}

const char* GetModuleSongTitle(int32_t singerCount) {
  if (singerCount == 0) return "";
  const CGameData& game = GetGameData();
  if (game.songId >= kBuiltInSongs) return game.GetSelectedExtraSong().name;
  return Window::GetSongTitle(game.songId);
}

void SetSongSingerLines(ThumbnailText (&lines)[2], int32_t singerCount, const ModuleSong& song) {
  // Both lines are emptied before the early returns, so the names of an earlier song cannot stay
  // on screen.
  for (ThumbnailText& line : lines) line = {nullptr, 0, 0, 1.0f};
  CGameData& game = GetGameData();
  if (singerCount == 0) return;
  if (game.songId < kBuiltInSongs && !game.GetSaveData().IsSongOwned(game.songId)) return;
  const SongSingers singers = GetSongSingers(song.first, song.second, singerCount);
  const int32_t shown[2] = {singers.first, singers.second};
  for (int32_t n = 0; n < 2; ++n) {
    // Each name keeps its own line: without a first singer the second still prints at y 136.
    if (shown[n] < 0) continue;
    lines[n] = {GetModuleSingerName(shown[n]), kLineX, kLineY[n], 1.0f};
  }
}

void DrawSongSingerLines(const ThumbnailText (&lines)[2], float alpha) {
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
  for (const ThumbnailText& line : lines) {
    if (line.text != nullptr) ScreenPrintf(line.x, line.y, "%s", line.text);
  }
  // The print colour outlasts this call, so a faded alpha would otherwise carry over to the next
  // text.
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void ShowModuleNotices(int32_t singerCount, bool moduleWindow) {
  ui::CUiNoticeBanner& banner = ui::GetNoticeBanner();
  banner.Reset();
  banner.Add(kChooseNotice);
  if (moduleWindow) banner.Add(kModuleNotice);
  // From a song, notice 27 moves to the category window's list, because the module window has
  // already added it above and adds 26 here instead.
  if (singerCount != 0) banner.Add(moduleWindow ? kSongModuleNotice : kModuleNotice);
  for (int32_t id : kClosingNotices) banner.Add(id);
  banner.SlideIn();
}

}  // namespace MyRoom
