// A predecessor edit record from its text description (data/kr1edit/*.txt).
// One setting or event a line, '#' starts a comment line:
//   length <measures>            song length (0 is read as 1 by the import)
//   module <index>               singer module in the predecessor's numbering
//   stage-slot <i> <id>          stage slot 0..19 (ids from 32 are the
//                                predecessor's own stages)
//   motion-slot <i> <id>         motion slot 0..29
//   hit-sound <set>              0..42
//   title <text> / subtitle <text>   UTF-8, at most 40 bytes of game text
//   music-offset <seconds>
//   tempo <measure> <bpm>        change points in order (at most 200)
//   signature <measure> <index>  likewise, index 0..3 = 1/4..4/4
//   mark <measure> <colour>      the measure's colour mark 0..6
// Events at predecessor slots 0..1599, values as the record holds them
// (positions, angles and speeds in thousandths):
//   stage <slot> <stage slot>
//   singer <slot> <on 0|1>
//   motion <slot> <motion slot> <speed>
//   camera <slot> <duration> <eye x y z> <target x y z> <up x y z> (start)
//          then the end key's nine values
//   face <slot> <expression 0..14> <mouth 0..7>
//   note <slot> <type 0..11> <x> <y> <angle>
// Each kind's events form one stream of the event area in slot order (one
// event a slot), written as the predecessor's script: a TIME record, then
// the event's operation.
#pragma once

#include <string>

struct Kr1EditRecord;

namespace koru2::kr1edit {

// Fills `record` from `text`: the record's defaults (its stream pointers
// 0, as a file holds no addresses, and every motion slot but the first
// empty), then the lines in order. False with
// "line N: ..." for an unknown line, a malformed or out-of-range value, two
// events of a stream at one slot, or streams too long for the event area.
// The game's text tables must be registered (ui::SetGameTextTables) for
// the titles.
bool BuildKr1EditFromText(const std::string& text, Kr1EditRecord& record, std::string& message);

}  // namespace koru2::kr1edit
