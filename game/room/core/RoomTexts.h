// The room mode's window texts: rows of the program's text table
// (game/app/files/ProgramTexts.h) from kRoomTextBase on, written from
// data/room/texts.tsv. Each block belongs to one part of the room.
#pragma once

#include <cstdint>

#include "game/app/files/ProgramTexts.h"

namespace LumisongRoom {

inline constexpr int32_t kRoomTextBase = 5000;

enum RoomTextId : int16_t {
  // --- The hub's room entry: the characters' names, each character's two
  // description lines and its confirmation. ---------------------------------
  kTextCharacterName0 = 5000,     // to 5008, characters 0 to 8
  kTextRoomEntryLine0 = 5009,     // two a character: 5009 + 2c, 5010 + 2c
  kTextRoomEntryConfirm0 = 5027,  // to 5035
  kTextRoomEntryEnd = 5036,
  // --- The room base's notices (5100 to 5199): a title and five lines;
  // line 1 follows the title in every notice. ------------------------------
  kTextNoticeTitle = 5100,
  kTextNoticeLine1 = 5101,
  kTextNoticeLine2 = 5102,
  kTextNoticeLine3 = 5103,
  kTextNoticeLine4 = 5104,
  kTextNoticeLine5 = 5105,
  // --- The item information panel (5600 to 5609); the catalogue's item
  // description lines follow from 5610 (game/app/CatalogueItems.h). -------
  kTextPanelPlaceholder = 5600,  // all three name lines of an item the panel may not tell
  kTextPanelOwnedLabel = 5601,   // the three-character label before the owned count
  kTextPanelFixed = 5602,        // line 4 of a present
  // --- The main menu (5800 to 5899): the eight entry labels, the window
  // title, the questions, the absence reward and the timer question. -----
  kTextMainMenuLabel0 = 5800,  // to 5807, entries 0 to 7
  kTextMainMenuTitle = 5808,
  kTextMainMenuAskEntry0 = 5809,  // "%s": the label of entry 0
  kTextMainMenuAskEntry1 = 5810,  // "%s": the label of entry 1
  kTextMainMenuAskEntry = 5811,   // "%s": the label of entries 2 to 7
  kTextMainMenuAskLeave = 5812,
  kTextAbsenceReward0 = 5813,  // the reward's two lines
  kTextAbsenceReward1 = 5814,
  kTextTimerQuestionTime = 5815,  // "%02d", "%02d": hours and minutes, or minutes and 0
  kTextTimerQuestionKind = 5816,  // "%s": the armed timer's label
  kTextArmedTimerLabel0 = 5817,   // to 5819, timer kinds 0 to 2
  // --- The layout windows (6300 to 6399). -------------------------------
  kTextLayoutTypeTitle = 6300,
  kTextLayoutKindLabel0 = 6301,  // to 6304: theme, item, extra theme, extra item
  kTextLayoutThemeTitle = 6305,
  kTextLayoutItemTitle0 = 6306,  // to 6308, item kinds 1 to 3
  kTextLayoutExThemeTitle = 6309,
  kTextLayoutExItemTitle0 = 6310,  // to 6312, pages 0 to 2
  kTextLayoutPlaceholder = 6313,   // the label of an entry not obtained
  kTextLayoutWait0 = 6314,         // to 6316: the wait's text and its two further lines
  kTextLayoutNoContent0 = 6317,    // and 6318: the no-content text and its second line
  kTextLayoutThemeName0 = 6320,    // to 6335, theme ids 0 to 15
  // --- Presents (6500 to 6599). ---------------------------------------------
  kTextPresentDefaultName = 6500,
  kTextPresentAsk = 6501,  // "%s": the item's name
  kTextPresentAskLine = 6502,
  kTextPresentTitle = 6503,
  kTextPresentGive = 6504,
  kTextPresentReaction = 6505,
  kTextPresentShown0 = 6506,  // the two lines when the gift goes on show
  kTextPresentShown1 = 6507,
  kTextPresentAskLeave = 6508,
  kTextPresentMissing0 = 6509,  // the two lines of a missing item
  kTextPresentMissing1 = 6510,
  // --- The sleep and navigate timers and the alarm clock (6100 to 6199):
  // their titles, setting windows and quit questions. ----------------------
  kTextSleepTimerTitle = 6100,
  kTextSleepTimerLine0 = 6101,  // to 6105, the setting window's five lines
  kTextSleepTimerQuit = 6106,
  kTextNavigateTimerTitle = 6110,
  kTextNavigateTimerLine0 = 6111,  // to 6113, the setting window's three lines
  kTextNavigateTimerQuit = 6114,
  kTextAlarmClockTitle = 6120,
  kTextAlarmClockLine0 = 6121,  // to 6124, the information window's first four lines
  kTextAlarmClockQuit = 6126,
  // --- The MP3 theater (6000 to 6099): the top menu, the states' titles,
  // the messages' lines, the default list names and the now-playing
  // separator. --------------------------------------------------------------
  kTextMp3MenuTitle = 6000,
  kTextMp3MenuItem0 = 6001,  // to 6005, the top menu's five items
  kTextMp3TitlePick = 6006,
  kTextMp3TitlePlayList = 6007,
  kTextMp3TitleEditList = 6008,
  kTextMp3TitleDeleteList = 6009,
  kTextMp3TitleAddPieces = 6010,
  kTextMp3MessageLine0 = 6011,  // to 6039: the messages' lines in order (Mp3TheaterMessages.cpp)
  kTextMp3DefaultName0 = 6040,  // to 6042
  kTextMp3Separator = 6043,     // between the position and the piece's name
  // --- The music-video theater (6800 to 6899). ------------------------------
  kTextPvTopTitle = 6800,
  kTextPvTopItem0 = 6801,       // to 6806, top-menu items 0 to 5
  kTextPvLocked = 6807,         // a music video or module not unlocked
  kTextPvTitlePickGame = 6808,  // to 6814: the titles of states 1, 3, 4, 5, 6, 8, 9
  kTextPvDefaultName0 = 6815,   // to 6817, the default list names
  kTextPvMessage0 = 6820,       // to 6840: the messages' lines in message order
  kTextPvSingerColumn0 = 6841,  // and 6842: the singer window's column titles by slot
  kTextPvSingerDone = 6843,
  kTextPvModuleName = 6844,   // "%d": a module without a name text
  kTextPvLoadNotice0 = 6845,  // to 6847, the extra-content notice's lines
  // --- The layout change (6400 to 6499): its help lines, its questions
  // and notices. ----------------------------------------------------------
  kTextLayoutHelpDefault = 6400,
  kTextLayoutHelpCarry = 6401,
  kTextLayoutHelpMove0 = 6402,    // to 6404: walls, shelf, floors
  kTextLayoutHelpRemove0 = 6405,  // to 6407: walls, shelf, floors
  kTextLayoutAskPutDown = 6408,
  kTextLayoutAskRemove = 6409,
  kTextLayoutAskRemoveAll = 6410,
  kTextLayoutAskLeave = 6411,
  kTextLayoutNothingPlaced = 6412,
  kTextLayoutAskPutOver0 = 6413,  // and 6414: the second line
  kTextLayoutFull0 = 6415,        // and 6416
};

inline const char* GetRoomText(int32_t id) { return File::GetProgramText(id); }

}  // namespace LumisongRoom
