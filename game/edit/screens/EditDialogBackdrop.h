// What the edit screens show around a system dialog (save utility,
// keyboard): the backdrop picture (sprite 0 of the edit group) hidden while
// the dialog is up, and the frame cleared to opaque black.
#pragma once

void SetDialogBackdrop(bool dialogUp);
