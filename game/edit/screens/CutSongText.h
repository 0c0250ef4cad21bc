// Fitting a song's text to its 37-byte field.
#pragma once

inline constexpr int kSongTextField = 37;

// The text in the field (at most 37 bytes, terminated or not) is taken
// out, the field cleared, and the text put back cut to 36 bytes when it
// is longer; to 35 when byte 34 is a one-byte character and byte 35 leads
// a two-byte one, so that no character is split.
void CutSongText(char* field);
