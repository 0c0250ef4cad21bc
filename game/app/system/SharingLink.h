// What the ad-hoc libraries reach of the wireless sharing scene, which sits
// above them (game/hub): its error flag, its attach-card flag and two of
// its operations. The program installs the scene's link at start-up; until
// then (the libraries' own tests) resident defaults serve: a flag of the
// link's own, no card attached, nothing to close or to store.
#pragma once

#include <cstdint>

struct tagSharingLink {
  // The scene's error flag: 1 while an ad-hoc error is queued or shown; set
  // by the control library, cleared by the scene once it has dealt with it.
  int32_t* errorPending = nullptr;
  // The scene's attach-card flag: 1 makes a completed send call
  // onSendComplete.
  const int32_t* attachCard = nullptr;
  // Stores the partner's card once the own block was acknowledged.
  void (*onSendComplete)() = nullptr;
  // Deletes the scene's window 0 and restarts its dialog: true when a
  // window was there.
  bool (*closeNotice)() = nullptr;
};

// Installs `link`; a null member falls back to its default.
void SetSharingLink(const tagSharingLink& link);

// The error flag.
int32_t& SharingErrorPending();
// Every change of the matching state closes the scene's window 0. Returns 1.
int32_t SharingCloseNotice();
// Called by the matching library when a send has completed: the scene's
// completion runs when the attach-card flag is 1.
void SharingSendCompleted();
