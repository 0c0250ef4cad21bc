// The scripts of a generated chart (a "generated" row of
// data/scripts/charts.tsv), in the text form of PvScriptText.h, as the
// files data/scripts/<chart>_d<difficulty>.pvs hold them.
//
// The chart is laid on the beats of its backing track: beat b falls at
// b x 60 / bpm seconds, every note is due on a beat or half beat, and it
// flies for four beats (the tempo instruction's flight). Notes run from the
// third measure to two measures before the end, in phrases of four
// measures. Every difficulty has a hold in the third measure of each phrase
// and a double note opening the second; otherwise they differ in density:
// easy takes every other beat; normal every beat; hard adds a half beat in
// every other measure; extreme a half beat in every measure and a second
// double. One phrase past the middle is the bonus section. Each phrase
// changes the singers' motion, expression, gaze and eyes and cuts the
// camera, in turn: the song camera, a fixed camera, the song camera, the
// picture stage.
// A lyric line starts every two measures (lines 1 to 14, over again).
#pragma once

#include <string>

#include "tools/discgen/KruSongCharts.h"

namespace koru2::discgen {

// The script text of `chart` on `difficulty` (0 to 3).
std::string WriteChartScript(const SongChart& chart, int difficulty);

}  // namespace koru2::discgen
