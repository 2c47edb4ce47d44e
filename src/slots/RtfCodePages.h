#pragma once

// The single-byte code pages that notes are written in, and a decoder for the others.

#include <QByteArray>
#include <QString>

namespace lumicord::rtf {

inline constexpr int MacRoman = 10000;
inline constexpr int Windows1252 = 1252;

/// The code page an RTF \fcharset number stands for, or 0 when it names none.
int codePageOfCharset(int charset);

/// Whether bytes in codePage can be turned into text here (otherwise Windows-1252 is used).
bool canDecode(int codePage);

/// The text of bytes in codePage; unknown code pages are read as Windows-1252.
QString decode(const QByteArray &bytes, int codePage);

/// The Windows-1252 byte of ch, or -1 when it has none.
int windows1252Byte(char16_t ch);

} // namespace lumicord::rtf
