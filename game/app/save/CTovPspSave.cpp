/*
 * Runs the PSP savedata utility one operation at a time. Start chooses the mode and resets the
 * result; repeated calls to Update then prepare images, fill the parameters, start the utility and
 * poll it until it has closed. OnFinished sorts the answer into a result class and may ask for
 * another run. PlatformStep has to be called alongside, as it advances the visible dialog. Derived
 * classes supply their save names, key, texts and images and hook in around these steps.
 */
#include "game/app/save/CTovPspSave.h"

#include <algorithm>
#include <cstring>

#include "game/app/GamePool.h"
#include "game/app/GameTextConversion.h"
#include "game/app/files/CKruFile.h"

// One flag for all objects of the class. Update sets it once the utility has started and
// OnFinished clears it; while it is clear, Poll reports that it is done.
bool CTovPspSave::_running = false;

namespace {

SceUtilitySavedataSaveName kBaseNames[] = {"ID000", "ID001", "ID002", ""};
constexpr uint8_t kBaseKey[16] = {};
constexpr SaveClassInfo kBaseInfo = {"KRUA00000", kBaseNames, 3, kBaseKey};

// The data file every class writes, and its size in the get-size query.
constexpr char kSecureFileName[] = "SECURE.BIN";
constexpr uint32_t kQuerySecureBytes = 286040;

// The mode for the utility, and whether Start must call SetTitles first. That is set for the modes
// in which BuildParams copies the title fields, so a new mode that sends titles needs it too.
struct ModeOf {
  int32_t mode;
  bool titlesFirst;
};
// By operation 1..8.
constexpr ModeOf kModes[] = {{-1, false},
                             {PSP_UTILITY_SAVEDATA_AUTOSAVE, true},
                             {PSP_UTILITY_SAVEDATA_AUTOLOAD, false},
                             {PSP_UTILITY_SAVEDATA_LISTSAVE, true},
                             {PSP_UTILITY_SAVEDATA_LISTLOAD, false},
                             {PSP_UTILITY_SAVEDATA_LISTDELETE, false},
                             {PSP_UTILITY_SAVEDATA_LISTALLDELETE, false},
                             {PSP_UTILITY_SAVEDATA_SIZES, true},
                             {PSP_UTILITY_SAVEDATA_GETSIZE, true}};

// A class with its error codes. Shorter rows are filled up with zeros, which ClassOfError skips.
struct ErrorClass {
  int32_t resultClass;
  uint32_t codes[5];
};
constexpr ErrorClass kErrorClasses[] = {
    {CTovPspSave::kClassNoStick, {0x80110301, 0x80110321, 0x80110341, 0x80110381, 0x801103C1}},
    {CTovPspSave::kClassStickRemoved, {0x80110302, 0x80110322, 0x80110342, 0x80110382, 0x801103C2}},
    {CTovPspSave::kClassAccess, {0x80110305, 0x80110325, 0x80110345, 0x80110385, 0x801103C5}},
    {CTovPspSave::kClassNoData, {0x80110307, 0x80110327, 0x80110347, 0x801103C7}},
    {CTovPspSave::kClassFileMissing, {0x80110309, 0x80110329}},
    {CTovPspSave::kClassBroken, {0x80110306, 0x80110326, 0x80110386, 0x801103C6}},
    {CTovPspSave::kClassProtected, {0x80110324, 0x80110344, 0x80110384}},
    {CTovPspSave::kClassBadParameter, {0x80110308, 0x80110328, 0x80110348, 0x80110388, 0x801103C8}},
};

// As much of `text` as fits the field with its terminator.
template <size_t N>
void CopyBounded(char (&field)[N], const char* text) {
  const size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

void LinkFile(SceUtilitySavedataFileData& entry, const CTovPspSave::Image& image) {
  entry.buf = image.buffer;
  entry.bufSize = image.size;
  entry.size = image.size;
}

}  // namespace

CTovPspSave::CTovPspSave() : _info(&kBaseInfo) {
  // This entry is set up once: the size query in BuildParams resets only the query around it and
  // points back here.
  _secureFile.size = kQuerySecureBytes;
  CopyBounded(_secureFile.name, kSecureFileName);
}

// Frees the five images, which the object owns. The buffer given to SetData is not freed and stays
// with the caller.
CTovPspSave::~CTovPspSave() {
  for (Image* image : {&_newDataIcon, &_icon, &_secondIcon, &_picture, &_sound}) FreeImage(*image);
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, so callers must test the pointer.
void* CTovPspSave::operator new(size_t size) noexcept { return AllocateFromGamePool(static_cast<uint32_t>(size)); }

void CTovPspSave::operator delete(void* block) noexcept { FreeToGamePool(block); }

void CTovPspSave::FreeImage(Image& image) {
  FreeToGamePool(image.buffer);
  // Clearing the entry prevents a second free and lets LoadImages fetch the image again, since it
  // skips images that still have a buffer.
  image = {};
}

void CTovPspSave::SetData(void* buffer, int32_t size) {
  _data = buffer;
  _dataSize = size;
}

bool CTovPspSave::Start(int32_t operation) {
  _operation = operation;
  if (operation < kAutoSave || operation > kGetSize) return false;
  const bool needsData = operation == kAutoSave || operation == kListSave || operation == kListLoad;
  if (needsData && (!_data || _dataSize <= 0)) return false;
  _mode = kModes[operation].mode;
  // The texts are made at the start of an operation, not when the parameters are built. A repeated
  // run comes through Start again and so gets new ones.
  if (kModes[operation].titlesFirst) SetTitles();
  // Wipes the last result, so IsSucceeded stays false until the new run has finished.
  _resultClass = kClassNone;
  return true;
}

// Call this repeatedly after Start: 0 means still busy and 1 means over, whether it worked or not.
// Step 0 waits for Begin, step 1 starts the utility and step 2 polls it. If the utility does not
// start, the result class stays as Start left it, so the result must be read separately.
int32_t CTovPspSave::Update() {
  switch (_updateStep) {
    case 0:
      if (Begin() != 1) return 0;
      _updateStep = 1;
      [[fallthrough]];
    case 1:
      BeforeRun();
      BuildParams();
      if (sceUtilitySavedataInitStart(&_params) != 0) {
        // BeforeRun has already been called, so its counterpart must run on this failing path too.
        AfterRun();
        _updateStep = 0;
        return 1;
      }
      _running = true;
      _updateStep = 2;
      return 0;
    default:
      if (!Poll()) return 0;
      AfterRun();
      _updateStep = 0;
      if (!_runAgain) return 1;
      // OnFinished asked for another run. The step is back at 0, so the next Update goes through
      // Begin and the whole sequence again with the same operation.
      Start(_operation);
      return 0;
  }
}

// The utility closes in two stages: at QUIT it is told to shut down, and only when it reaches NONE
// is the result read. Until then the answer is 0, and Update keeps calling.
int32_t CTovPspSave::Poll() {
  if (!_running) return 1;
  switch (sceUtilitySavedataGetStatus()) {
    case PSP_UTILITY_DIALOG_QUIT:
      sceUtilitySavedataShutdownStart();
      return 0;
    case PSP_UTILITY_DIALOG_NONE:
      OnFinished();
      return 1;
    default:
      return 0;
  }
}

void CTovPspSave::PlatformStep(int32_t count) {
  if (sceUtilitySavedataGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) sceUtilitySavedataUpdate(count);
}

bool CTovPspSave::IsSucceeded() const {
  if (_resultClass == kClassNone || sceUtilitySavedataGetStatus() != PSP_UTILITY_DIALOG_NONE) return false;
  // Result 2 with no abort status counts as success, the same rule as in OnFinished. The two must
  // agree.
  return _resultCode == 0 || (_resultCode == 2 && _params.abortStatus == 0);
}

// Looks the code up in the table; for example 0x80110326 gives kClassBroken. A code in no row
// gives kClassOther.
int32_t CTovPspSave::ClassOfError(int32_t code) {
  for (const ErrorClass& row : kErrorClasses)
    for (uint32_t listed : row.codes)
      if (listed != 0 && listed == static_cast<uint32_t>(code)) return row.resultClass;
  return kClassOther;
}

void CTovPspSave::OnSucceeded() {
  // In the list modes the slot is not known beforehand, so it is found from the name in the
  // parameters after the run. An unknown name leaves _slot unchanged.
  const int32_t index = FindSaveName(_params.saveName);
  if (index >= 0) _slot = index;
}

void CTovPspSave::OnFinished() {
  _runAgain = 0;
  int32_t code = _params.base.result;
  // The utility answers any size up to the buffer; our classes load whole
  // records, so a load of another size is broken data, as a damaged file.
  const bool load = _mode == PSP_UTILITY_SAVEDATA_AUTOLOAD || _mode == PSP_UTILITY_SAVEDATA_LISTLOAD;
  const bool answered = code == 0 || (code == 2 && _params.abortStatus == 0);
  // Replaces a good answer by the "broken" error when the sizes differ, so OnSucceeded is not
  // called and the slot stays as it was. The changed code is also the one kept in _resultCode.
  if (load && answered && _params.dataSize != _params.dataBufSize)
    code = static_cast<int32_t>(SCE_SAVEDATA_KIND_LOAD | SCE_SAVEDATA_BROKEN);
  if (code == 0 || (code == 2 && _params.abortStatus == 0)) {
    OnSucceeded();
    _resultClass = kClassOk;
  } else if (code == 1) {
    _resultClass = kClassCancelled;
  } else if (code == 2) {
    // Result 2 with an abort status is not a final failure: _runAgain makes Update start the same
    // operation again.
    _resultClass = kClassOther;
    _runAgain = 1;
  } else {
    _resultClass = ClassOfError(code);
  }
  _resultCode = code;
  _running = false;
}

int32_t CTovPspSave::FindSaveName(const char* name) const {
  // Compares at most the length of the name field, so a name that fills it without a terminator is
  // still bounded.
  for (int32_t i = _info->nameCount - 1; i >= 0; --i)
    if (std::strncmp(name, _info->names[i], sizeof(SceUtilitySavedataSaveName)) == 0) return i;
  return -1;
}

void CTovPspSave::SetTitles() {
  CopyBounded(_title, "ProjectTitle");
  CopyBounded(_saveTitle, "SaveTitle");
  _detail[0] = '\0';
}

int32_t CTovPspSave::Begin() { return 1; }

void CTovPspSave::SetIcon() { LinkFile(_params.icon0FileData, _icon); }
void CTovPspSave::SetSecondIcon() { LinkFile(_params.icon1FileData, _secondIcon); }
void CTovPspSave::SetPicture() { LinkFile(_params.pic1FileData, _picture); }
void CTovPspSave::SetSound() { LinkFile(_params.snd0FileData, _sound); }

void CTovPspSave::SetNewData() {
  static char newDataTitle[] = "New Data";
  LinkFile(_newData.icon0, _newDataIcon);
  _newData.title = newDataTitle;
  _params.newData = &_newData;
}

void CTovPspSave::SetKey() { std::memcpy(_params.key, _info->key, sizeof _params.key); }

void CTovPspSave::SetGameName() { CopyBounded(_params.gameName, _info->gameName); }

void CTovPspSave::SetSaveName() {
  // A slot outside the name list falls back to the first name, and the change is kept in _slot for
  // later runs.
  if (_slot < 0 || _slot >= _info->nameCount) _slot = 0;
  CopyBounded(_params.saveName, _info->names[_slot]);
}

void CTovPspSave::SetNameList() { _params.saveNameList = const_cast<SceUtilitySavedataSaveName*>(_info->names); }

void CTovPspSave::SetParentalLevel() { _params.sfoParam.parentalLevel = _parentalLevel; }

void CTovPspSave::BuildParams() {
  // Starts from zero, so fields that a mode does not set carry nothing over from an earlier run.
  _params = {};
  SceUtilityParamBase& base = _params.base;
  base.size = sizeof _params;
  base.language = 0;
  base.buttonSwap = 0;
  base.graphicsThread = 17;
  base.accessThread = 19;
  base.fontThread = 18;
  base.soundThread = 16;
  _params.mode = _mode;
  _params.bind = 0;
  _params.overwrite = 1;
  SetKey();
  _params.secureVersion = 0;
  const auto fileAndBuffer = [this] {
    CopyBounded(_params.fileName, kSecureFileName);
    _params.dataBuf = _data;
    // The size is signed here and unsigned in the parameters; without the test a negative one
    // would turn into a huge buffer size.
    _params.dataBufSize = _dataSize > 0 ? static_cast<SceSize>(_dataSize) : 0;
  };
  const auto saveFields = [&] {
    SetGameName();
    SetSaveName();
    fileAndBuffer();
    // Must follow fileAndBuffer, which sets the buffer size copied here: a save writes the whole
    // buffer.
    _params.dataSize = _params.dataBufSize;
    CopyBounded(_params.sfoParam.title, _title);
    CopyBounded(_params.sfoParam.savedataTitle, _saveTitle);
    CopyBounded(_params.sfoParam.detail, _detail);
    SetParentalLevel();
    SetIcon();
    SetSecondIcon();
    SetPicture();
    SetSound();
  };
  switch (_mode) {
    case PSP_UTILITY_SAVEDATA_AUTOLOAD:
      SetGameName();
      SetSaveName();
      fileAndBuffer();
      // Our classes load whole records: data of another size is broken.
      _params.dataSize = _params.dataBufSize;
      break;
    case PSP_UTILITY_SAVEDATA_AUTOSAVE:
      saveFields();
      break;
    case PSP_UTILITY_SAVEDATA_LISTLOAD:
      SetGameName();
      // The list modes send the name list instead of a single name, and FindSaveName later turns
      // the chosen name into a slot.
      SetNameList();
      fileAndBuffer();
      _params.dataSize = _params.dataBufSize;
      break;
    case PSP_UTILITY_SAVEDATA_LISTSAVE:
      SetGameName();
      SetNameList();
      fileAndBuffer();
      _params.dataSize = _params.dataBufSize;
      CopyBounded(_params.sfoParam.title, _title);
      CopyBounded(_params.sfoParam.savedataTitle, _saveTitle);
      CopyBounded(_params.sfoParam.detail, _detail);
      SetParentalLevel();
      SetIcon();
      SetSecondIcon();
      SetPicture();
      SetSound();
      SetNewData();
      break;
    case PSP_UTILITY_SAVEDATA_LISTDELETE:
      SetGameName();
      SetNameList();
      break;
    case PSP_UTILITY_SAVEDATA_SIZES:
      // The utility writes its answers through these pointers into the object, so the object must
      // outlive the run. Clearing them first removes the previous answers.
      _freeSpace = {};
      _saveInfo = {};
      _utilityInfo = {};
      _params.msFree = &_freeSpace;
      _params.msData = &_saveInfo;
      _params.utilityData = &_utilityInfo;
      CopyBounded(_saveInfo.gameName, _info->gameName);
      // The same fallback as in SetSaveName, needed here because the name is read before
      // saveFields calls that method.
      if (_slot < 0 || _slot >= _info->nameCount) _slot = 0;
      CopyBounded(_saveInfo.saveName, _info->names[_slot]);
      saveFields();
      break;
    case PSP_UTILITY_SAVEDATA_GETSIZE:
      _sizeQuery = {};
      _sizeQuery.secureFiles = &_secureFile;
      _sizeQuery.numSecureFiles = 1;
      _params.sizeInfo = &_sizeQuery;
      saveFields();
      _params.multiStatus = 0;
      break;
    default:
      break;
  }
}

// Reads up to three images without blocking: 0 means call again, 1 means done, and _beginStep
// keeps the place between calls. Odd steps request an image and even steps wait for it, so steps 1
// and 2 are the new data icon, 3 and 4 the icon, 5 and 6 the picture; step 5 gives n = (5 - 1) / 2
// = 2. With fixed sizes a kept buffer is filled again, so they must not grow between calls.
int32_t CTovPspSave::LoadImages(const int32_t (&ids)[3], const uint32_t* fixed) {
  File::CKruFile& loader = GetKruFile();
  Image* images[3] = {&_newDataIcon, &_icon, &_picture};
  if (_beginStep == 0) {
    // Without a loader there is nothing to read the images from.
    if (loader.GetState() == File::CTovPspFile::kNotInitialised) return 1;
    // The loader is shared, so the sequence begins only once it is idle.
    if (!loader.IsIdle()) return 0;
    _beginStep = 1;
  }
  while (_beginStep <= 6) {
    const int32_t n = (_beginStep - 1) / 2;
    Image& image = *images[n];
    if (_beginStep % 2 == 1) {
      if (!fixed && image.buffer) {
        // Jumps over both the request and the wait, as the image is already in memory.
        _beginStep += 2;
        continue;
      }
      const int32_t started = loader.RequestData(ids[n]);
      // On -2 the step is not advanced, so the same request is made at the next call. Any other
      // non-zero answer skips the image, and the save goes on without it.
      if (started == -2) return 0;
      _beginStep += started == 0 ? 1 : 2;
      continue;
    }
    if (!loader.IsDone()) return 0;
    const auto* bytes = static_cast<const uint8_t*>(loader.GetData());
    const int32_t loaded = loader.IsLoadOk() && bytes ? loader.GetSize() : 0;
    if (loaded > 0) {
      // A kept buffer is never read into again unless its size is fixed, so
      // a buffer always holds what it was made for.
      const uint32_t capacity = fixed ? fixed[n] : static_cast<uint32_t>(loaded);
      if (!image.buffer) {
        image.buffer = AllocateFromGamePool(capacity);
        image.size = image.buffer ? capacity : 0;
      }
      if (image.buffer) {
        // The smaller size wins: with a fixed size of 1,000, a file of 1,200 bytes is cut to
        // 1,000, while one of 800 sets the image size to 800.
        const uint32_t copied = std::min(capacity, static_cast<uint32_t>(loaded));
        std::memcpy(image.buffer, bytes, copied);
        image.size = copied;
      }
    }
    ++_beginStep;
  }
  // The images now have their own copies, so the loader's buffer can go. The step returns to 0 for
  // the next run.
  loader.FreeBuffer();
  _beginStep = 0;
  return 1;
}

void CTovPspSave::SetUtf8Text(char* field, int32_t size, const char* text) {
  // Clears the whole field first, so no bytes of an earlier, longer text remain behind the new
  // one.
  std::memset(field, 0, static_cast<size_t>(size));
  ui::GameTextToUtf8(field, size, text);
}
