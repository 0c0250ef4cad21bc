// The hub's, the title's and the new game's window texts: rows of the
// program's text table (game/app/files/ProgramTexts.h), written from
// data/hub/texts.tsv. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/files/ProgramTexts.h"

namespace hub {

inline constexpr int32_t kHubTextFile = File::kProgramTextFile;

enum HubTextId : int16_t {
  // A line left out of a window (GetHubTexts gives null for it).
  kHubNoText = -1,
  // An empty line that keeps its place.
  kHubBlankText = -2,
  // The top menu: the ten labels, their description lines, the confirmations.
  kTextMenuFreePlay = 0,
  kTextMenuModules = 1,
  kTextMenuRoom = 2,
  kTextMenuCatalogue = 3,
  kTextMenuProfileCards = 4,
  kTextMenuEditMode = 5,
  kTextMenuSharing = 6,
  kTextMenuOptions = 7,
  kTextMenuSave = 8,
  kTextMenuTitle = 9,
  kTextFreePlayLine0 = 10,
  kTextFreePlayLine1 = 11,
  kTextModulesLine0 = 12,
  kTextModulesLine1 = 13,
  kTextRoomLine0 = 14,
  kTextRoomLine1 = 15,
  kTextCatalogueLine0 = 16,
  kTextCatalogueLine1 = 17,
  kTextProfileLine0 = 18,
  kTextProfileLine1 = 19,
  kTextProfileLine2 = 20,
  kTextEditLine0 = 21,
  kTextEditLine1 = 22,
  kTextSharingLine0 = 23,
  kTextSharingLine1 = 24,
  kTextSharingLine2 = 25,
  kTextOptionsLine0 = 26,
  kTextOptionsLine1 = 27,
  kTextSaveLine0 = 28,
  kTextSaveLine1 = 29,
  kTextSaveLine2 = 30,
  kTextTitleLine0 = 31,
  kTextTitleLine1 = 32,
  kTextGoToShop = 33,
  kTextGoToProfileCards = 34,
  kTextGoToEditMode = 35,
  kTextGoToSharing = 36,
  kTextReturnToTitle = 37,
  kTextProgressNotSaved = 38,
  kTextWillBeLost = 39,
  // The options: item names, switch values, descriptions and messages.
  kTextOptionBgm = 40,
  kTextOptionSe = 41,
  kTextOptionAutoSave = 42,
  kTextOptionInstalledData = 43,
  kTextOptionSystemData = 44,
  kTextOptionOn = 45,
  kTextOptionOff = 46,
  kTextBgmLine = 47,
  kTextSeLine = 48,
  kTextAutoSaveLine = 49,
  kTextInstalledLine0 = 50,
  kTextInstalledLine1 = 51,
  kTextInstalledLine2 = 52,
  kTextSystemDataLine = 53,
  kTextSystemDataConfirm = 54,
  kTextAutoSaveNeeds = 55,
  kTextAutoSaveSystemSave = 56,
  kTextAutoSaveSaveFirst = 57,
  kTextAutoSaveFromMenu = 58,
  kTextAutoSaveOff = 59,
  kTextInstalledUnreadable = 60,
  kTextInstallAgain = 61,
  kTextSwitchOff = 62,
  kTextNoStick = 63,
  kTextInsertStick = 64,
  kTextSwitchOnAgain = 65,
  // Free play: categories, the question, the song panel, the help items'
  // descriptions and the extra-content check's windows.
  kTextSpecialSong = 66,
  kTextSongs = 67,
  kTextExtraSongs = 68,
  kTextPlayQuestion = 69,
  kTextFilledLevelMark = 70,
  kTextEmptyLevelMark = 71,
  kTextBestScore = 72,
  kTextTempo = 73,
  kTextHelpSafe0 = 74,
  kTextHelpSafe1 = 75,
  kTextHelpSafe2 = 76,
  kTextHelpThree = 77,
  kTextHelpCool = 78,
  kTextHelpFive = 79,
  kTextHelpTen = 80,
  kTextHelpGauge0 = 81,
  kTextHelpGauge1 = 82,
  kTextHelpHalf = 83,
  kTextHelpTop = 84,
  kTextDlcScan0 = 85,
  kTextDlcScan1 = 86,
  kTextDlcScan2 = 87,
  kTextDlcNone0 = 88,
  kTextDlcNone1 = 89,
  // The install offer of the title and its result.
  kTextInstallOffer0 = 90,
  kTextInstallOffer1 = 91,
  kTextInstallNeeds = 92,
  kTextInstallSize = 93,
  kTextInstallNow = 94,
  kTextInstallButtons = 95,
  kTextInstallDelete = 96,
  kTextInstalled = 97,
  kTextInstalledTurnOn = 98,
  kTextInstalledOptions = 99,
  // The new game: the system save's windows and the import offer.
  kTextSystemSave0 = 100,
  kTextSystemSave1 = 101,
  kTextSystemSaveNow = 102,
  kTextPressCircle = 103,
  kTextMakeSave = 104,
  kTextThenSaves = 105,
  kTextFromTimeToTime = 106,
  kTextSaveNeeds = 107,
  kTextSaveSize = 108,
  kTextNoSave0 = 109,
  kTextNoSave1 = 110,
  kTextImport0 = 111,
  kTextImport1 = 112,
  kTextImport2 = 113,
  kTextImport3 = 114,
  kTextImport4 = 115,
  kTextBonusPoints = 116,
  kTextBonusItem = 117,
  kTextCarryOver = 118,
  kTextBonusIs = 119,
  kTextLoadOld = 120,
  kTextGoOnWithout = 121,
  kTextSystemSaveNext = 122,
  kTextImportFailed = 123,
  // Wireless sharing (280 to 379).
  kTextSharingMenu0 = 280,  // the top menu's five items
  kTextSharingLeave = 285,
  kTextSharingClosing0 = 286,  // the closing message's two lines
  kTextSharingClosing1 = 287,
  kTextSharingNoNetwork = 288,
  kTextSharingSending = 289,  // the indicators
  kTextSharingReceiving = 290,
  kTextSharingLoadFailed = 291,
  kTextSharingScanning = 292,
  kTextSharingNoFreeSlot = 293,
  kTextSharingSlot = 294,  // a slot row, and the row of a slot that does not qualify
  kTextSharingSlotUnavailable = 295,
  kTextSharingSlotTaken = 296,
  kTextSharingOtherSender0 = 297,  // two lines
  kTextSharingOtherSender1 = 298,
  kTextSharingCardStored = 299,
  kTextSharingWaitReceiver = 300,
  kTextSharingStopSending = 301,
  kTextSharingConnecting = 302,
  kTextSharingReceiverIs = 303,  // before the receiver's name
  kTextSharingStartSending = 304,
  kTextSharingCancelExchange = 305,
  kTextSharingConnectionLost = 306,
  kTextSharingSendingNow = 307,
  kTextSharingSendTimedOut = 308,
  kTextSharingSent0 = 309,  // two lines
  kTextSharingSent1 = 310,
  kTextSharingWaitSender = 311,
  kTextSharingDeclined0 = 312,  // two lines
  kTextSharingDeclined1 = 313,
  kTextSharingFrom = 314,  // prefixes of the sender's details
  kTextSharingEditTitle = 315,
  kTextSharingEditSong = 316,
  kTextSharingWaitData = 317,
  kTextSharingCardComes0 = 318,  // two lines
  kTextSharingCardComes1 = 319,
  kTextSharingCardOnly = 320,
  kTextSharingReceivingNow = 321,
  kTextSharingNoSender0 = 322,  // two lines
  kTextSharingNoSender1 = 323,
  kTextSharingReceived0 = 324,  // three lines
  kTextSharingReceived1 = 325,
  kTextSharingReceived2 = 326,
  kTextSharingReceiveFailed = 327,
  kTextSharingTimedOut = 328,
  kTextSharingSaveEdit = 329,  // the save menu's three items
  kTextSharingMakeRoom = 330,
  kTextSharingLeaveSave = 331,
  kTextSharingCardKept0 = 332,  // three lines
  kTextSharingCardKept1 = 333,
  kTextSharingCardKept2 = 334,
  kTextSharingSaved = 335,
  kTextSharingBadEdit = 336,
  kHubTextCount = 337,
  // The catalogue (6200 to 6299): its rows stand in data/room/texts.tsv,
  // whose ids the program's table continues with past the edit's.
  kTextCatalogueTitle = 6200,      // the group menu's title
  kTextCatalogueGroup0 = 6201,     // to 6204, groups 0 to 3
  kTextCatalogueCategory0 = 6205,  // to 6219, the columns of categories 0 to 14
  kTextCatalogueNews0 = 6220,      // the news message's two lines
  kTextCatalogueNews1 = 6221,
  kTextCatalogueUnknown = 6222,  // a good not yet offered
  kTextCatalogueOwned = 6223,    // the label before the owned count
  kTextCatalogueNoCount = 6224,  // the owned line of a good not offered
  kTextCatalogueShort = 6225,    // not enough points
  kTextCatalogueSoldOut = 6226,
  kTextCatalogueBuy0 = 6227,  // the confirmation's two lines
  kTextCatalogueBuy1 = 6228,
  kTextCatalogueLeave = 6229,   // the leave question
  kTextCatalogueModule = 6230,  // before a module's number
};

// Text `id` of the program's table; "" when it has none.
inline const char* GetHubText(int32_t id) { return File::GetProgramText(id); }
// GetHubText of each of `count` ids into `out`, null for kHubNoText.
void GetHubTexts(const int16_t* ids, int32_t count, const char** out);

}  // namespace hub
