// Edit mode's texts: rows of the program's text table
// (game/app/files/ProgramTexts.h) after the hub's, written from
// data/edit/texts.tsv, whose ids these are. Every visible text of edit mode
// that is not the player's own is one of them. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/files/ProgramTexts.h"

namespace edit {

// The first edit text: the hub's rows stay below it.
inline constexpr int32_t kEditTextBase = 1000;

enum EditTextId : int16_t {
  // Edit mode's session: the lines of the system message shown when the preview music is lost.
  kEditTextLostMusic0 = 1000,
  kEditTextLostMusic1 = 1001,
  // The edit record: the default subtitle (second text) of a new edit.
  kEditTextDefaultSubtitle = 1002,
  // The help panel's footer: the labels of the resource budget and the event capacity.
  kEditTextFooterBudget = 1003,
  kEditTextFooterEvents = 1004,
  // The main edit screen: title-path labels, the help line of each grid row (rows 0 to 3 and the end-marker line), of
  // the copy state (empty, then one per copied row) and of the overview; the clear confirmation (a question and its
  // second line, apart for measure 1); the play menu; the measure unit word.
  kEditTextMainLabel = 1005,
  kEditTextCopyLabel = 1006,
  kEditTextHelpRowTempo = 1007,
  kEditTextHelpRowNotes = 1008,
  kEditTextHelpRowSingers = 1009,
  kEditTextHelpRowCamera = 1010,
  kEditTextHelpRowEndLine = 1011,
  kEditTextHelpCopyEmpty = 1012,
  kEditTextHelpCopiedTempo = 1013,
  kEditTextHelpCopiedNotes = 1014,
  kEditTextHelpCopiedSingers = 1015,
  kEditTextHelpCopiedCamera = 1016,
  kEditTextHelpOverview = 1017,
  kEditTextClearQuestion = 1018,
  kEditTextClearLine = 1019,
  kEditTextClearLineMeasureOne = 1020,
  kEditTextPlayWithNotes = 1021,
  kEditTextPlayWithNotesBefore = 1022,
  kEditTextWatch = 1023,
  kEditTextWatchBefore = 1024,
  kEditTextPlayCancel = 1025,
  kEditTextMeasureUnit = 1026,
  // The edit tool menu: its label, its items in list order (the MP3 timing item only for an MP3 song), the help line of
  // each item, the leave label and the confirmations (a first line shared by all three, two lines each for leaving and
  // for going back to the setup, three for quitting from the setup screen).
  kEditTextToolLabel = 1027,
  kEditTextToolSave = 1028,
  kEditTextToolSetup = 1029,
  kEditTextToolMp3Timing = 1030,
  kEditTextToolProportions = 1031,
  kEditTextToolNotePattern = 1032,
  kEditTextToolMouth = 1033,
  kEditTextToolDelete = 1034,
  kEditTextToolBackToEdit = 1035,
  kEditTextToolBackToSetup = 1036,
  kEditTextToolLeave = 1037,
  kEditTextHelpToolSave = 1038,
  kEditTextHelpToolSetup = 1039,
  kEditTextHelpToolMp3Timing = 1040,
  kEditTextHelpToolProportions = 1041,
  kEditTextHelpToolNotePattern = 1042,
  kEditTextHelpToolMouth = 1043,
  kEditTextHelpToolDelete = 1044,
  kEditTextHelpToolBackToEdit = 1045,
  kEditTextHelpToolBackToSetup = 1046,
  kEditTextHelpToolLeave = 1047,
  kEditTextLeaveLabel = 1048,
  kEditTextConfirmUnsaved = 1049,
  kEditTextConfirmLeave0 = 1050,
  kEditTextConfirmLeave1 = 1051,
  kEditTextConfirmBackToSetup0 = 1052,
  kEditTextConfirmBackToSetup1 = 1053,
  kEditTextConfirmQuit0 = 1054,
  kEditTextConfirmQuit1 = 1055,
  kEditTextConfirmQuit2 = 1056,
  // The tool menu's setup pages: the label, the eight pages, their help lines; the MP3 song's two tempo choices and
  // their help line.
  kEditTextSetupLabel = 1057,
  kEditTextSetupSong = 1058,
  kEditTextSetupFirstSinger = 1059,
  kEditTextSetupSecondSinger = 1060,
  kEditTextSetupMotions = 1061,
  kEditTextSetupHandItems = 1062,
  kEditTextSetupStages = 1063,
  kEditTextSetupEffects = 1064,
  kEditTextSetupHitSounds = 1065,
  kEditTextHelpSetupSong = 1066,
  kEditTextHelpSetupFirstSinger = 1067,
  kEditTextHelpSetupSecondSinger = 1068,
  kEditTextHelpSetupMotions = 1069,
  kEditTextHelpSetupHandItems = 1070,
  kEditTextHelpSetupStages = 1071,
  kEditTextHelpSetupEffects = 1072,
  kEditTextHelpSetupHitSounds = 1073,
  kEditTextMp3SetTempo = 1074,
  kEditTextMp3KeepTempo = 1075,
  kEditTextHelpMp3Tempo = 1076,
  // The singer proportions option: its label, the two choices and their help lines.
  kEditTextProportionsLabel = 1077,
  kEditTextOn = 1078,
  kEditTextOff = 1079,
  kEditTextHelpProportionsOn = 1080,
  kEditTextHelpProportionsOff = 1081,
  // The note pattern warning: seven lines.
  kEditTextPatternWarning0 = 1082,
  kEditTextPatternWarning1 = 1083,
  kEditTextPatternWarning2 = 1084,
  kEditTextPatternWarning3 = 1085,
  kEditTextPatternWarning4 = 1086,
  kEditTextPatternWarning5 = 1087,
  kEditTextPatternWarning6 = 1088,
  // The save, load and naming page: its label, the five actions and their help lines, the preview's labels, the text
  // shown for an empty subtitle, and the messages after a failed save or load.
  kEditTextSaveLabel = 1089,
  kEditTextSaveAction = 1090,
  kEditTextLoadAction = 1091,
  kEditTextDeleteSavesAction = 1092,
  kEditTextTitleAction = 1093,
  kEditTextSubtitleAction = 1094,
  kEditTextHelpSave = 1095,
  kEditTextHelpLoad = 1096,
  kEditTextHelpDeleteSaves = 1097,
  kEditTextHelpTitle = 1098,
  kEditTextHelpSubtitle = 1099,
  kEditTextTitlePreview = 1100,
  kEditTextSubtitlePreview = 1101,
  kEditTextSubtitleNotSet = 1102,
  kEditTextSaveFailed = 1103,
  kEditTextLoadFailed = 1104,
  kEditTextEditUnchanged = 1105,
  // The edit resource loader: the MP3 check's window line and question, its two failures (a first line each, one second
  // line), the repair message (five lines, the first three shared with the repair before editing) and the question when
  // extra content is missing before the first edit (six lines).
  kEditTextMp3Checking = 1106,
  kEditTextMp3Question0 = 1107,
  kEditTextMp3Question1 = 1108,
  kEditTextMp3Missing = 1109,
  kEditTextMp3Unplayable = 1110,
  kEditTextMp3CheckStick = 1111,
  kEditTextRepaired0 = 1112,
  kEditTextRepaired1 = 1113,
  kEditTextRepaired2 = 1114,
  kEditTextRepairedPlay0 = 1115,
  kEditTextRepairedPlay1 = 1116,
  kEditTextRepairedEdit0 = 1117,
  kEditTextRepairedEdit1 = 1118,
  kEditTextMissingQuestion0 = 1119,
  kEditTextMissingQuestion1 = 1120,
  kEditTextMissingQuestion2 = 1121,
  kEditTextMissingQuestion3 = 1122,
  kEditTextMissingQuestion4 = 1123,
  kEditTextMissingQuestion5 = 1124,
  // Real-time recording: the title-path labels of note recording and of mark recording, and the help line of each kind.
  kEditTextRecordLabel = 1125,
  kEditTextRecordNotesLabel = 1126,
  kEditTextRecordMarksLabel = 1127,
  kEditTextHelpRecordNotes = 1128,
  kEditTextHelpRecordMarks = 1129,
  // The MP3 timing page: its label, the two separators of the offset and its help line.
  kEditTextMp3TimingLabel = 1130,
  kEditTextOffsetMinutes = 1131,
  kEditTextOffsetSeconds = 1132,
  kEditTextHelpMp3Timing = 1133,
  // The mouth movement page: its label, the three choices and their help lines, the confirmation (six lines), the
  // working and the completion messages.
  kEditTextMouthLabel = 1134,
  kEditTextMouthFirstSinger = 1135,
  kEditTextMouthSecondSinger = 1136,
  kEditTextMouthBoth = 1137,
  kEditTextHelpMouthFirstSinger = 1138,
  kEditTextHelpMouthSecondSinger = 1139,
  kEditTextHelpMouthBoth = 1140,
  kEditTextMouthConfirm0 = 1141,
  kEditTextMouthConfirm1 = 1142,
  kEditTextMouthConfirm2 = 1143,
  kEditTextMouthConfirm3 = 1144,
  kEditTextMouthConfirm4 = 1145,
  kEditTextMouthConfirm5 = 1146,
  kEditTextMouthWorking = 1147,
  kEditTextMouthDone = 1148,
  // The event deletion page: its label, the first list and its help lines, the confirmations (a first line for notes
  // and one for the rest, a shared second line), the working and the completion messages, the singer choice, the eleven
  // singer kinds, the five stage kinds, their help lines.
  kEditTextDeleteLabel = 1149,
  kEditTextDeleteEverything = 1150,
  kEditTextDeleteNotes = 1151,
  kEditTextDeleteSingerEvents = 1152,
  kEditTextDeleteStageEvents = 1153,
  kEditTextDeleteColourMarks = 1154,
  kEditTextHelpDeleteEverything = 1155,
  kEditTextHelpDeleteNotes = 1156,
  kEditTextHelpDeleteSingerEvents = 1157,
  kEditTextHelpDeleteStageEvents = 1158,
  kEditTextHelpDeleteColourMarks = 1159,
  kEditTextDeleteConfirmNotes = 1160,
  kEditTextDeleteConfirm = 1161,
  kEditTextDeleteConfirmLine = 1162,
  kEditTextDeleteWorking = 1163,
  kEditTextDeleteDone = 1164,
  kEditTextDeleteBothSingers = 1165,
  kEditTextDeleteFirstSinger = 1166,
  kEditTextDeleteSecondSinger = 1167,
  kEditTextDeleteAllSinger = 1168,
  kEditTextDeleteMove = 1169,
  kEditTextDeleteMotion = 1170,
  kEditTextDeleteHandItems = 1171,
  kEditTextDeleteExpression = 1172,
  kEditTextDeleteExtraModel = 1173,
  kEditTextDeleteMouth = 1174,
  kEditTextDeleteEyes = 1175,
  kEditTextDeleteAutoFace = 1176,
  kEditTextDeleteOnOff = 1177,
  kEditTextDeleteShown = 1178,
  kEditTextDeleteAllStage = 1179,
  kEditTextDeleteCamera = 1180,
  kEditTextDeleteStageSet = 1181,
  kEditTextDeleteStageEffect = 1182,
  kEditTextDeleteTextLines = 1183,
  kEditTextHelpDeleteSingerChoice = 1184,
  kEditTextHelpDeleteSingerKind = 1185,
  kEditTextHelpDeleteStageKind = 1186,
  // The note entry page: its page name, its items, the help line of each, the hold information line (start measure
  // and beat, cursor measure and beat, length in beats).
  kEditTextEntryPage = 1300,
  kEditTextEntrySingle = 1301,
  kEditTextEntryDouble = 1302,
  kEditTextEntryHold = 1303,
  kEditTextEntryUndo = 1304,
  kEditTextEntryDone = 1305,
  kEditTextEntryHelpSingle = 1306,
  kEditTextEntryHelpDouble = 1307,
  kEditTextEntryHelpHold = 1308,
  kEditTextEntryHelpUndo = 1309,
  kEditTextEntryHelpDone = 1310,
  kEditTextEntryHoldLine = 1311,
  // The button preset page: its page name, "no preset", the word before each preset's number, its help line.
  kEditTextPresetPage = 1312,
  kEditTextPresetNone = 1313,
  kEditTextPresetItem = 1314,
  kEditTextPresetHelp = 1315,
  // The note position pages: the page name, the list's items, the arrangement page's names (none, or the group's
  // number).
  kEditTextPositionPage = 1316,
  kEditTextPositionItem = 1317,
  kEditTextPositionAngle = 1318,
  kEditTextPositionArrangement = 1319,
  kEditTextArrangementNone = 1320,
  kEditTextArrangementGroup = 1321,
  kEditTextEnd = 1322,
};

// Text `id` of the program's table as game text; "" when it has none.
inline const char* GetEditText(int32_t id) { return File::GetProgramText(id); }

}  // namespace edit
