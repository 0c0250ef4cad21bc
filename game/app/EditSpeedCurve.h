// The speed curve of an edit's camera moves.
#pragma once

// The speed factor at progress t (0..1) of a move with ease point p
// (0..0.99) and strength s (0..2): 2 - s at the start, s at progress p, 2 -
// s again at the end (for p = 0 it runs from s to 2 - s); strength 1 is a
// constant speed of 1.
float SpeedCurve(float p, float s, float t);
