// The engine's default settings text, which the program hands to the engine
// before the engine starts and which the engine reads as its "corvane.ini":
// the memory pools of section "MEMORYPOOLS" with their sizes, two graphics
// array sizes and the report options. The two comment lines of [CORE] carry
// developer remarks in double-byte (Shift JIS) text; the first one ends in a
// character whose second byte is a backslash, which must neither continue
// the comment nor swallow the next line. The text stays valid for the whole
// run.
#pragma once

inline constexpr char kDefaultSettingsText[] =
    "[MEMORYPOOLS]\n"
    "Default = POOL_DEFAULT\n"
    "Statistics = POOL_STATICS\n"
    "Attribute = POOL_ATTRIBUTE\n"
    "Vertex = POOL_VERTEX\n"
    "Node = POOL_NODE\n"
    "Texture = POOL_TEXTURE\n"
    "Clut = POOL_CLUT\n"
    "DriverData = POOL_DRIVERDATA\n"
    "User0 = POOL_USER0\n"
    "User1 = POOL_USER1\n"
    "User2 = POOL_USER2\n"
    "User3 = POOL_USER3\n"
    "User4 = POOL_USER4\n"
    "\n"
    "[POOL_DEFAULT]\n"
    "Size = 1073152\n"
    "\n"
    "[POOL_STATICS]\n"
    "Size = 4096\n"
    "\n"
    "[POOL_ATTRIBUTE]\n"
    "Size = 16384\n"
    "\n"
    "[POOL_NODE]\n"
    "Size = 4096\n"
    "\n"
    "[POOL_TEXTURE]\n"
    "Size = 8192\n"
    "\n"
    "[POOL_CLUT]\n"
    "Size = 4096\n"
    "\n"
    "[POOL_DRIVERDATA]\n"
    "Size = 241664\n"
    "\n"
    "[POOL_USER0]\n"
    "Size = 12976128\n"
    "\n"
    "[POOL_USER1]\n"
    "Size = 679936\n"
    "\n"
    "[POOL_USER2]\n"
    "Size = 1318912\n"
    "\n"
    "[POOL_USER3]\n"
    "Size = 266240\n"
    "\n"
    "[POOL_USER4]\n"
    "Size = 1060864\n"
    "\n"
    "\n"
    "[GFX]\n"
    "IG_GFX_VC_TEXTURE_ARRAY_SIZE = 400\n"
    "IG_GFX_VC_RENDERLIST_ARRAY_SIZE = 1600\n"
    "\n"
    "[CORE]\n"
    // "; kDetail, kInfo, kNotice, kWarning, kError" and a remark ending in 表.
    "; kDetail, kInfo, kNotice, kWarning, kError \x83\x8C\x83\x78\x83\x8B\x95\x5C\n"
    // "defaultReportLevel = kNotice ; NOTICE" and the remark 以上を表示.
    "defaultReportLevel = kNotice ; NOTICE \x88\xC8\x8F\xE3\x82\xF0\x95\x5C\x8E\xA6\n"
    "showLeaksOnExit = true\n";
