#pragma once

// The forty notes of the long grouping example (1164 units, 4/4, grouped by half-bar), written as in
// the grouping tables: "column letter row". After cutting at beats and placing bar lines they are
// 51 notes and six bar lines, in thirteen half-bar beats.

namespace lumicord::test {

inline const char *const FortyNotesTable =
    "0 Q 5; 2 E 3; 4 E 6; 6 Q 8; 8 H 6; 10 S 11; 12 S 10; 14 S 5; 16 E 5; 18 E 7; 20 E 4; 22 E 6; 24 E 5; "
    "26 S 7; 28 E 4; 30 E 5; 32 S 5; 34 S 4; 36 Q 6; 38 Q 5; 40 H 8; 42 E 9; 44 Q 5; 46 E 10; 48 E 9; 50 Q 7; "
    "52 S 4; 54 S 5; 56 S 4; 58 S 7; 60 S 8; 62 E 8; 64 E 6; 66 E 5; 68 Q 5; 70 E 6; 72 S 9; 74 S 11; 76 Q 6; "
    "78 Q 8";

inline const char *const FortyNotesBeats =
    "0 Q 5; 2 E 3; 4 E 6 | "
    "6 Q 8; 8 Q 6 | "
    "10 B 18; 12 Q 6 tied; 14 S 11; 16 S 10; 18 S 5; 20 S 5 | "
    "22 S 5 tied; 24 E 7; 26 S 4; 28 S 4 tied; 30 E 6; 32 S 5 | "
    "34 B 18; 36 S 5 tied; 38 S 7; 40 E 4; 42 E 5; 44 S 5; 46 S 4 | "
    "48 Q 6; 50 Q 5 | "
    "52 B 18; 54 H 8 | "
    "56 E 9; 58 E 5; 60 E 5 tied; 62 E 10 | "
    "64 B 18; 66 E 9; 68 E 7; 70 E 7 tied; 72 S 4; 74 S 5 | "
    "76 S 4; 78 S 7; 80 S 8; 82 S 8; 84 S 8 tied; 86 E 6; 88 S 5 | "
    "90 B 18; 92 S 5 tied; 94 E 5 dotted; 96 S 5 tied; 98 E 6; 100 S 9 | "
    "102 S 11; 104 E 6 dotted; 106 S 6 tied; 108 E 8 dotted | "
    "110 B 18; 112 S 8 tied";

} // namespace lumicord::test
