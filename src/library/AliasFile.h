#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace lumicord {

// An alias file stands for another item: a riff in a song or in "4-RIFFS - UNUSED", or an outside
// file linked into a song or riff (".lnk"). It is a small UTF-8 text file, never a symbolic link:
//
//   lumicord-alias 1
//   relative=<target path relative to the library root, or empty when outside it>
//   absolute=<target's absolute path>
//   device=<st_dev of the target, decimal>
//   inode=<st_ino of the target, decimal>
//   name=<the target's file or folder name>

/// What an alias file records of its target.
struct AliasRecord {
    QString relative; ///< relative to the library root; empty when the target lies outside it
    QString absolute;
    quint64 device = 0;
    quint64 inode = 0;
    QString name;

    friend bool operator==(const AliasRecord &, const AliasRecord &) = default;
};

/// The first line of every alias file; a file is an alias only when its first line is exactly this.
inline constexpr QLatin1StringView AliasFileMarker{"lumicord-alias 1"};

/// The record for `target` as it is on disk now (the entry itself, a link is not followed);
/// none when it does not exist or its path holds a line break, which the format cannot carry.
std::optional<AliasRecord> aliasRecordFor(const QString &target, const QString &libraryRoot);

/// `target`'s path relative to the library root as an alias records it; empty when the target
/// lies outside the root or no root is given.
QString aliasRelativePath(const QString &target, const QString &libraryRoot);

/// The alias file's text for the record: the marker line and the five keys in order, LF line ends.
QByteArray aliasFileContents(const AliasRecord &record);

/// The record that alias-file text holds; none unless its first line is the marker. Unknown keys
/// are ignored, a key given twice counts the first time.
std::optional<AliasRecord> parseAliasFile(const QByteArray &contents);

/// True when `path` is a plain file (not a link) whose first line is the marker.
bool isAliasFile(const QString &path);

/// The record of the alias file at `path`; none when it is no alias file or cannot be read.
std::optional<AliasRecord> readAliasFile(const QString &path);

} // namespace lumicord
