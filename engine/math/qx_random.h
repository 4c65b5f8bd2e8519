// The engine's random pick on the project-wide random sequence.
#pragma once

// An integer in [a, b] that prefers c: c comes back three times in four when a <= c <= b;
// otherwise (or the other time) 1 to 20 uniform draws, the last one kept. An empty range
// (b below a) yields a.
int QxRandomPick(int a, int b, int c);
