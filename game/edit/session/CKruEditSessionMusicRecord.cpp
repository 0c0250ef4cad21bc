// An extra-content song as the edit's song: the session keeps a copy of its
// record (the resource loader later reads its tempo map into it) and the
// edit takes its id, item number and, by mode, its name and length.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/edit/session/CKruEditSession.h"

namespace {

// The name's text; the record's last three name bytes are not part of it.
constexpr int32_t kNameTextBytes = 37;
constexpr int32_t kDefaultTempo = 120;
constexpr int32_t kFourFour = 3;

}  // namespace

void CKruEditSession::CopyMusicRecord(const EditExtraSong& record) {
  musicRecord.itemNumber = record.itemNumber;
  std::memcpy(musicRecord.name, record.name, kNameTextBytes);
  musicRecord.lengthMeasures = record.lengthMeasures;
  std::memcpy(musicRecord.tempos, record.tempos, sizeof musicRecord.tempos);
  std::memcpy(musicRecord.signatures, record.signatures, sizeof musicRecord.signatures);
}

void CKruEditSession::UseMusicRecord(const EditExtraSong& record, int32_t mode) {
  CopyMusicRecord(record);
  if (edit == nullptr) return;
  edit->SetSong(CKruEditData::kExtraSong);
  edit->ClearTempos();
  edit->ClearTimeSignatures();
  edit->SetMusicFileIndex(record.itemNumber);
  if (mode == 0) {
    // The name from extra content need not end within its bytes.
    char name[kEditNameBytes] = {};
    std::memcpy(name, record.name, kNameTextBytes);
    SetCaption(name, kCaptionBytes);
    edit->SetTitle(name);
    SetEndMeasure(record.lengthMeasures);
  } else {
    SetEndMeasure(GetSongLength());
  }
  edit->SetTempo(0, kDefaultTempo);
  edit->SetTimeSignature(0, kFourFour);
}
