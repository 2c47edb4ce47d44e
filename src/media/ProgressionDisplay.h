#pragma once

#include <QString>

namespace lumicord {

struct SongRiff;

/// Returns the one-line form of a progression: the filled chord cells of `chords`, each with its
/// modifier from `modifiers` (both comma-joined, "Unspecified" and "None" for empty cells), joined
/// by " | ". With `convention` "ChordLetter" chord and modifier are written together ("F7"),
/// otherwise with a blank between ("IV 7"). Empty when nothing is filled or the cell counts differ.
QString displayProgression(const QString &chords, const QString &modifiers, const QString &convention);

/// Returns the one-line progression of `riff` in the convention of the preference
/// "ProgressionConvention", read on every call.
QString CreateDisplayProgressionString(const SongRiff &riff);

} // namespace lumicord
