// The four default texts of a new profile card (name, song text, comment,
// memo), in the game's text code; each fits its field.
#pragma once

inline constexpr char kDefaultCardName[] = "NO NAME";
inline constexpr char kDefaultCardSongText[] = "---";
inline constexpr char kDefaultCardComment[] = "Nice to meet you!";
inline constexpr char kDefaultCardMemo[] = "---";
