#pragma once

#include <QString>

#include <optional>

namespace lumicord {

/// The item reference of `path`: Base64 of its UTF-8 path relative to the library root `root`,
/// a line break after every 76 characters; empty when either is empty or the item lies outside root.
QString encodeItemReference(const QString &path, const QString &root);

/// The absolute path that an item reference names inside `root`; none when the text is not
/// Base64 of UTF-8, names an absolute path, or leads out of the root.
std::optional<QString> decodeItemReference(const QString &reference, const QString &root);

/// The file reference kept in the preferences: Base64 of the UTF-8 absolute path, no line break;
/// empty for an empty path.
QString encodeFileReference(const QString &path);

/// The absolute path a preferences file reference names; none when the text is not Base64 of UTF-8
/// or the path is not absolute.
std::optional<QString> decodeFileReference(const QString &reference);

} // namespace lumicord
