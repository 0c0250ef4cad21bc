// The list of the player's MP3 files: walks the two music folders of the
// memory stick, "ms0:/PSP/MUSIC/" and "ms0:/MUSIC/", lists their sub-folders
// and MP3 files, tests a file for playability and makes a file the MP3 path
// of CSoundManager. A window of at most 201 entries of a folder is held in a
// ring; moving outside it rereads the folder. Names on the stick are UTF-8;
// for display they are converted to game text.
#pragma once

#include <cstdint>

class CSoundManager;

class MusicBrowser {
 public:
  static constexpr int32_t kPathSize = 773;
  static constexpr int32_t kRingSize = 201;
  static constexpr int32_t kMaxEntries = 999;
  static constexpr int32_t kMaxDepth = 9;

  struct Entry {
    int32_t isFolder;
    int32_t root;  // 0 "ms0:/PSP/MUSIC/", 1 "ms0:/MUSIC/"
    char name[kPathSize];
  };

  // `sound` null: the program's sound manager.
  explicit MusicBrowser(CSoundManager* sound = nullptr);

  // Clears everything, selects root 1, lists the top level, marks active.
  void Init();
  // Init again when active.
  void Reset();
  // The entry count, -1 when inactive.
  int32_t GetCount() const;
  // 1 folder, 0 file, 2 inactive or n outside the folder.
  int32_t IsFolder(int32_t n);
  // 1 when entry n is a folder that was entered; 0 also when its path
  // would not fit.
  int32_t EnterFolder(int32_t n);
  // 1 when it left a folder, 0 at the top level.
  int32_t GoUp();
  // The entry's name in game text, cut to `maximum` - 1 bytes without
  // splitting a character and zero-filled: its length, 0 inactive, -1 bad n.
  int32_t GetEntryName(int32_t n, char* buffer, int32_t size, int32_t maximum);
  // The entry's path without the "ms0:" device, UTF-8 (form 0) or game
  // text (form 2), a file's extension cut when asked: its length, 0
  // inactive, -1 bad n.
  int32_t GetEntryPath(int32_t n, char* buffer, int32_t size, int32_t maximum, int32_t cutExtension, int32_t form);
  // When entry n is a file whose full path fits, makes it the MP3 path: 1;
  // else 0.
  int32_t SelectFile(int32_t n);
  // 1 when entry n is a playable MP3 (with `limitLength`, shorter than 25
  // minutes); else 0 with the last error set (1 not a file, 2 cannot be
  // opened, 3 bad length). The previous MP3 path is kept; MP3 music that
  // plays is stopped first.
  int32_t TestFile(int32_t n, int32_t limitLength);
  // The MP3 path "ms0:" + folder + text, from UTF-8 (form 0) or game text
  // (form 2): 1, or 0 when it does not fit.
  int32_t SetPathFromText(const char* text, const char* folder, int32_t form);

  int32_t GetLastError() const { return _lastError; }
  int32_t GetWindowStart() const { return _windowStart; }
  int32_t GetDepth() const { return _depth; }
  const char* GetCurrentPath() const { return _currentPath; }

 private:
  void ClearEntries();
  // Reads the folder (both roots at the top level), storing the window.
  void List();
  void ListRoot(int32_t root);
  // The entry n, moving the window to it when needed; null for a bad n.
  const Entry* Access(int32_t n);
  const char* RootPrefix(int32_t root) const;

  CSoundManager* _sound;
  uint8_t _active = 0;
  char _currentPath[kPathSize] = {};
  char _rootPrefix[16] = {};
  char _scratch[kPathSize] = {};
  Entry _entries[kRingSize] = {};
  int32_t _count = -1;
  int32_t _ringStart = 0;
  int32_t _ringEnd = 0;
  int32_t _windowStart = 0;
  int32_t _scanCounter = 0;
  int32_t _currentRoot = 1;
  int32_t _depth = 0;
  int32_t _lastError = 0;
};
