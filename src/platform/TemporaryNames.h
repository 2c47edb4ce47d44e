#pragma once

#include <QLatin1String>

namespace lumicord::TemporaryNames {

// The names library writes give an entry while it is on the move. Whatever a write leaves under one
// of them when it is cut short is put right at the next start, so the writers and that repair share
// these spellings.

/// An entry renumbered in its folder: "temp-<name>".
inline constexpr QLatin1String Shift("temp-");
/// A riff or song moving between folders: "Temp-<name>".
inline constexpr QLatin1String Move("Temp-");
/// A slot file exchanging its number with another: "<file>temp".
inline constexpr QLatin1String SlotExchangeSuffix("temp");
/// An alias file being made, before its caller names it.
inline constexpr QLatin1String AliasBeingMade("TempName alias");
/// A change of letter case only, made through a free name: "<name>.lumicord-rename-<pid>".
inline constexpr QLatin1String Respelling(".lumicord-rename-");
/// A file being imported into a riff: ".lumicord-import-<random>".
inline constexpr QLatin1String Import(".lumicord-import-");
/// A file's new content before it replaces the old: ".lumicord-save-<random>-<name>".
inline constexpr QLatin1String Save(".lumicord-save-");

/// The longest name, in bytes, that one entry on disk can have: temporary names are cut to fit it.
inline constexpr qsizetype MaximumNameBytes = 255;

} // namespace lumicord::TemporaryNames
