/*
 * Turns the memory stick's music folders into a numbered list and hands a chosen file to the sound
 * manager. Every call that takes an entry number goes through Access, which rereads the folder
 * when the number lies outside the window held in memory. Entering and leaving a folder change
 * path and depth before listing again, since the depth decides whether one root or both are read.
 * One scratch buffer serves both the listing and the built paths, so an entry is fetched before
 * its path is formatted.
 */
#include "game/app/sound/MusicBrowser.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/GameTextConversion.h"
#include "game/app/Utf8Chars.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"
#include "platform/io/io.h"

namespace {

constexpr const char* kRoots[2] = {"ms0:/PSP/MUSIC/", "ms0:/MUSIC/"};
constexpr float kLengthLimit = 1500.0f;
// A form-2 text at most this long fits the path in UTF-8.
constexpr size_t kGameTextLimit = 516;

// A name ending in "." then m or M, p or P, and "3".
bool IsMp3Name(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* tail = name + length - 4;
  return tail[0] == '.' && (tail[1] == 'm' || tail[1] == 'M') && (tail[2] == 'p' || tail[2] == 'P') && tail[3] == '3';
}

// Copies `text` to `out` as UTF-8 or game text, cut to `maximum` - 1 bytes
// (and the buffer's size) without splitting a character, zero-filled.
int32_t CopyText(char* out, int32_t size, int32_t maximum, const char* text, bool gameText) {
  const int32_t room = (size < maximum ? size : maximum);
  if (room <= 0) return 0;
  std::memset(out, 0, static_cast<size_t>(room));
  if (gameText) {
    ui::Utf8ToGameText(out, room - 1, text);
  } else {
    int32_t at = 0;
    while (text[at] != '\0') {
      // Whole characters are counted against room - 1: with room 6, two one-byte and two
      // three-byte characters stop at byte 5, because the last one would reach 8. The zero fill
      // supplies the terminator.
      const int32_t length = ui::Utf8CharLength(static_cast<unsigned char>(text[at]));
      if (length <= 0 || at + length > room - 1) break;
      at += length;
    }
    std::memcpy(out, text, static_cast<size_t>(at));
  }
  return static_cast<int32_t>(std::strlen(out));
}

}  // namespace

MusicBrowser::MusicBrowser(CSoundManager* sound) : _sound(sound ? sound : &GetSoundManager()) {}

const char* MusicBrowser::RootPrefix(int32_t root) const { return kRoots[root == 0 ? 0 : 1]; }

void MusicBrowser::Init() {
  _currentPath[0] = '\0';
  _scratch[0] = '\0';
  _currentRoot = 1;
  std::snprintf(_rootPrefix, sizeof(_rootPrefix), "%s", RootPrefix(1));
  _depth = 0;
  _lastError = 0;
  ClearEntries();
  List();
  _active = 1;
}

void MusicBrowser::Reset() {
  if (_active) Init();
}

int32_t MusicBrowser::GetCount() const { return _active ? _count : -1; }

void MusicBrowser::ClearEntries() {
  std::memset(_entries, 0, sizeof(_entries));
  _count = -1;
  _ringStart = 0;
  _ringEnd = 0;
  _windowStart = 0;
  _scanCounter = 0;
}

void MusicBrowser::ListRoot(int32_t root) {
  const int32_t length = std::snprintf(_scratch, sizeof(_scratch), "%s%s", RootPrefix(root), _currentPath);
  if (length < 0 || length >= kPathSize) return;
  const SceUID folder = sceIoDopen(_scratch);
  if (folder < 0) return;
  SceIoDirent entry;
  while (_count < kMaxEntries) {
    std::memset(&entry, 0, sizeof(entry));
    if (sceIoDread(folder, &entry) <= 0) break;
    entry.d_name[sizeof(entry.d_name) - 1] = '\0';
    const bool isFolder = (entry.d_stat.st_mode & FIO_S_IFDIR) != 0;
    if (isFolder) {
      // At the depth limit folders are left out of the list, which is what keeps EnterFolder from
      // going deeper.
      if (std::strcmp(entry.d_name, ".") == 0 || std::strcmp(entry.d_name, "..") == 0 || _depth >= kMaxDepth) continue;
    } else if (!IsMp3Name(entry.d_name)) {
      continue;
    }
    // Numbers run on across the roots: after 120 entries of the first, the second starts at 120.
    // Entries outside the window are counted but not stored, so the count covers the whole folder
    // up to kMaxEntries.
    const int32_t index = _count++;
    ++_scanCounter;
    if (index < _windowStart || index > _windowStart + kRingSize - 1) continue;
    Entry& stored = _entries[(_ringStart + index - _windowStart) % kRingSize];
    stored.isFolder = isFolder ? 1 : 0;
    stored.root = root;
    std::snprintf(stored.name, sizeof(stored.name), "%s", entry.d_name);
    _ringEnd = (_ringStart + index - _windowStart) % kRingSize;
  }
  sceIoDclose(folder);
}

void MusicBrowser::List() {
  _count = 0;
  _scanCounter = 0;
  if (_depth == 0) {
    ListRoot(0);
    ListRoot(1);
  } else {
    ListRoot(_currentRoot);
  }
}

// Centres a new window on n, held within the list's ends. With 500 entries, n = 250 gives start
// 150, and n = 480 gives 299, so that the window ends at 499. The returned pointer refers to the
// ring, whose contents change with the next clear or window move.
const MusicBrowser::Entry* MusicBrowser::Access(int32_t n) {
  if (!_active || n < 0 || n >= _count) return nullptr;
  if (n < _windowStart || n > _windowStart + kRingSize - 1) {
    int32_t start = n - 100;
    if (_count > kRingSize && start > _count - kRingSize) start = _count - kRingSize;
    if (start < 0) start = 0;
    // The ring start moves by the same amount as the window, so an entry number keeps its slot:
    // 250 is in slot 250 % 201 = 49. The second modulo brings a negative shift back into range.
    const int32_t shift = start - _windowStart;
    _ringStart = ((_ringStart + shift) % kRingSize + kRingSize) % kRingSize;
    _windowStart = start;
    List();
    // The reread may find fewer entries than before.
    if (n >= _count) return nullptr;
  }
  return &_entries[(_ringStart + n - _windowStart) % kRingSize];
}

int32_t MusicBrowser::IsFolder(int32_t n) {
  const Entry* entry = Access(n);
  return entry ? entry->isFolder : 2;
}

int32_t MusicBrowser::EnterFolder(int32_t n) {
  const Entry* entry = Access(n);
  if (!entry || !entry->isFolder) return 0;
  // At the top level entries of both roots are mixed, so the entry itself names its root.
  const int32_t root = _depth == 0 ? entry->root : _currentRoot;
  // The folder's path and every path below it start with the root prefix.
  const size_t length = std::strlen(RootPrefix(root)) + std::strlen(_currentPath) + std::strlen(entry->name) + 1;
  if (length >= static_cast<size_t>(kPathSize)) return 0;
  _currentRoot = root;
  std::snprintf(_rootPrefix, sizeof(_rootPrefix), "%s", RootPrefix(root));
  // The name must be appended before ClearEntries, which wipes the entry it is read from.
  std::strcat(_currentPath, entry->name);
  std::strcat(_currentPath, "/");
  ClearEntries();
  ++_depth;
  List();
  return 1;
}

int32_t MusicBrowser::GoUp() {
  if (!_active || _currentPath[0] == '\0') return 0;
  const int32_t length = static_cast<int32_t>(std::strlen(_currentPath));
  // The loop stops short of the final slash, so cut lands on the one before: "Rock/Live/" gives 4
  // and becomes "Rock/". With no earlier slash cut stays -1 and the path becomes empty, which is
  // the top level.
  int32_t cut = -1;
  for (int32_t at = 0; at < length - 1;) {
    if (_currentPath[at] == '/' || _currentPath[at] == ':') cut = at;
    const int32_t step = ui::Utf8CharLength(static_cast<unsigned char>(_currentPath[at]));
    if (step <= 0) break;
    at += step;
  }
  _currentPath[cut + 1] = '\0';
  ClearEntries();
  if (_depth > 0) --_depth;
  List();
  return 1;
}

int32_t MusicBrowser::GetEntryName(int32_t n, char* buffer, int32_t size, int32_t maximum) {
  if (!_active) return 0;
  const Entry* entry = Access(n);
  if (!entry) return -1;
  return CopyText(buffer, size, maximum, entry->name, true);
}

int32_t MusicBrowser::GetEntryPath(int32_t n, char* buffer, int32_t size, int32_t maximum, int32_t cutExtension,
                                   int32_t form) {
  if (!_active) return 0;
  const Entry* entry = Access(n);
  if (!entry) return -1;
  const char* prefix = RootPrefix(_depth == 0 ? entry->root : _currentRoot) + 4;  // without "ms0:"
  const int32_t length = std::snprintf(_scratch, sizeof(_scratch), "%s%s%s", prefix, _currentPath, entry->name);
  if (length < 0 || length >= kPathSize) return -1;
  if (cutExtension && !entry->isFolder) {
    char* dot = std::strrchr(_scratch, '.');
    if (dot) *dot = '\0';
  }
  return CopyText(buffer, size, maximum, _scratch, form == 2);
}

int32_t MusicBrowser::SelectFile(int32_t n) {
  const Entry* entry = Access(n);
  if (!entry || entry->isFolder) return 0;
  const char* prefix = RootPrefix(_depth == 0 ? entry->root : _currentRoot);
  const int32_t length = std::snprintf(_scratch, sizeof(_scratch), "%s%s%s", prefix, _currentPath, entry->name);
  if (length < 0 || length >= kPathSize) return 0;
  return _sound->SetMp3Path(_scratch);
}

// Borrows the manager's MP3 path, so the old one is copied out first and put back once the stream
// is closed. A kind that was off is enabled only for the test.
int32_t MusicBrowser::TestFile(int32_t n, int32_t limitLength) {
  char kept[CSoundManager::kMp3PathSize];
  std::memcpy(kept, _sound->GetMp3Path(), sizeof(kept));
  _lastError = 0;
  if (!SelectFile(n)) {
    _lastError = 1;
    return 0;
  }
  const bool enabled = (_sound->GetEnabledKinds() & kBgmKindMp3) != 0;
  if (!enabled) _sound->EnableBgmKinds(kBgmKindMp3);
  // The tested stream is closed at the end: it must not be the one the
  // decoding thread reads.
  if (enabled && mp3::IsDecoding()) _sound->StopBgmKinds(kBgmKindMp3);
  mp3::SetIndexMode(1);
  if ((_sound->GetEnabledKinds() & kBgmKindMp3) == 0 || mp3::OpenMp3Stream() < 0) {
    _lastError = 2;
  } else {
    const float seconds = _sound->GetMp3Info().seconds;
    // The negated comparisons also refuse a length that is not a number. Exactly 1500 seconds is
    // refused too when the limit applies.
    if (!(seconds > 0.0f) || (limitLength && !(seconds < kLengthLimit))) _lastError = 3;
    mp3::CloseMp3Stream();
  }
  if (!enabled) _sound->DisableBgmKinds(kBgmKindMp3);
  _sound->SetMp3Path(kept);
  mp3::SetIndexMode(0);
  return _lastError == 0 ? 1 : 0;
}

int32_t MusicBrowser::SetPathFromText(const char* text, const char* folder, int32_t form) {
  const size_t length = 4 + std::strlen(folder) + std::strlen(text);
  // 516 bytes of game text made of "ms0:" and 256 two-byte characters become at most 4 + 768 = 772
  // bytes of UTF-8, which leaves one for the terminator.
  if (length > (form == 2 ? kGameTextLimit : static_cast<size_t>(kPathSize - 1))) return 0;
  const std::string path = std::string("ms0:") + folder + text;
  if (form != 2) return _sound->SetMp3Path(path.c_str());
  // Two-byte characters may take three bytes in UTF-8: a path whose
  // conversion would not fit whole is refused rather than cut.
  char utf8[kPathSize * 2];
  ui::GameTextToUtf8(utf8, sizeof(utf8), path.c_str());
  if (std::strlen(utf8) >= static_cast<size_t>(kPathSize)) return 0;
  return _sound->SetMp3Path(utf8);
}
