// The music selector's list windows. CWindowMusic has two columns: the
// game's songs (availability and "new" marks from the save record) and the
// user's MP3 files on the memory stick, browsed folder by folder; a file
// is handed to the owner only once the music browser found it playable.
// CWindowMp3Theater differs in two answers: no item reacts to SQUARE, and
// the track-length limit is off. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ui/CWindowBase.h"

class MusicBrowser;

namespace Window {

class CWindowMusic : public CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;
  static constexpr int32_t kSongColumn = 0;
  static constexpr int32_t kMp3Column = 1;
  static constexpr int32_t kSongCount = 56;
  static constexpr int32_t kNoCurrent = 65535;
  // Bytes of an MP3 label line: at most 50 of text and the terminator.
  static constexpr int32_t kMp3LineBytes = 51;
  // Kinds of the MP3 column's messages.
  enum MessageKind : int32_t {
    kMessageNoStick = 0,
    kMessageEmpty = 1,
    kMessageCannotPlay = 2,
    kMessageRefused = 3,
  };

  // The state of the MP3 column: 1 when it consumed the frame's input.
  using ColumnHandler = uint8_t (CWindowMusic::*)(ui::CUiListMenu* list, int32_t result);

  CWindowMusic();
  ~CWindowMusic() override;

  // A fresh music browser at the top folder, the height kept for the
  // messages, then the base Open.
  uint8_t Open(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) override;
  // Opens centred at y 86, 33.5 x 6 text columns and rows, style 0.
  uint8_t OpenDefault(uint8_t markEnabled, uint8_t cancelAllowed);
  // Frees the names and the browser, back to the listing state, then the
  // base Close.
  int32_t Close() override;
  // Ignores input while the system suspends or the disc is not ready (and
  // starts over at the top folder after a suspension); the song column
  // clears a decided built-in song's "new" mark; the MP3 column runs its
  // handler, goes up a folder on CROSS below the top, and enters folders
  // and checks files on CIRCLE or SQUARE: a press it consumed answers 0.
  int32_t Update() override;
  int32_t FillColumn(ui::CUiListMenu* list, int32_t column, const tagColumnInfo& info) override;
  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, tagColumnInfo& info) override;
  // The save record's song completion (not shown).
  float GetColumnExtra(int32_t column) override;
  // Song rows follow the 56-entry song order.
  int32_t GetItemSource(int32_t column, int32_t row) override;
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  void SetupList(ui::CUiListMenu* list, int32_t column) override;
  // A file of 1500 s or more is refused.
  virtual uint8_t LimitsTrackLength();

  // Replaces the MP3 column by a message of the kind, standing in the
  // middle of the window's rows.
  void ShowColumnMessage(ui::CUiListMenu* list, int32_t kind);
  uint8_t HandleListing(ui::CUiListMenu* list, int32_t result);
  uint8_t HandleNoMemoryStick(ui::CUiListMenu* list, int32_t result);
  uint8_t HandleEmptyFolder(ui::CUiListMenu* list, int32_t result);
  uint8_t HandlePlayError(ui::CUiListMenu* list, int32_t result);

  MusicBrowser* GetBrowser() { return browser_.get(); }
  ColumnHandler GetHandler() const { return handler_; }
  int32_t GetMp3EntryCount() const { return mp3Count_; }
  uint8_t IsCancelAllowed() const { return cancelAllowed_; }
  void SetCancelAllowed(uint8_t allowed) { cancelAllowed_ = allowed; }

  // Line n of the MP3 labels; "" outside them.
  static const char* GetMp3Name(int32_t n);

 private:
  void ResetState();
  // The lists' cancel: as the owner allows it, and always below the top
  // folder, where it goes up.
  uint8_t CancelEnabled() const;
  // 1 when it left a folder (the lists refilled).
  uint8_t GoUp();
  // CIRCLE or SQUARE on a row: 1 when consumed.
  uint8_t SelectEntry(ui::CUiListMenu* list, int32_t row);

  ColumnHandler handler_ = &CWindowMusic::HandleListing;
  float height_ = 0.0f;
  uint8_t cancelAllowed_ = 1;
  std::unique_ptr<MusicBrowser> browser_;
  int32_t mp3Count_ = 0;
  uint8_t suspended_ = 0;
};

class CWindowMp3Theater : public CWindowMusic {
 public:
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t LimitsTrackLength() override;
};

// The title of a song id (game text); "" for an id without one.
const char* GetSongTitle(int32_t song);

}  // namespace Window
