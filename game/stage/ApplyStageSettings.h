// The stage camera the game data keeps, put into effect after a stage is
// selected. Main thread only.
#pragma once

// The game data's camera record becomes the render layers' camera
// projection (its field of view across, aspect 480 / 272, its planes; the
// override on) and the scene camera's look-at: the eye from the record
// matrix's translation row, the up vector from its row 1, the target from
// the record's vector. The view follows at the camera's next update.
void ApplyStageSettings();
