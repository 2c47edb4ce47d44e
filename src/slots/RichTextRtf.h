#pragma once

// Reading and writing notes as RTF on a QTextDocument.
//
// Sizes follow the old notes' screen: one RTF point is one pixel of the document (font sizes,
// margins, indents, tabs and picture sizes alike), so a note looks as it did where it was written
// and a note typed in a 24 px field is written as 24 points.

#include <QByteArray>
#include <QStringList>
#include <QTextFormat>

#include <memory>

class QTextDocument;

namespace lumicord {

/// Bounds that keep a damaged or hostile file from taking the program down.
struct RtfLimits
{
    int maxDepth = 100;                              ///< groups nested deeper are skipped whole
    qsizetype maxInputBytes = 64 * 1024 * 1024;      ///< bytes beyond this are not read
    /// Paragraphs and table cells a shown note may hold (about a thousand pages): reading stops
    /// there. Reading and laying out that many take about a second at most.
    qsizetype maxBlocks = 50000;
    qsizetype maxPictureBytes = 16 * 1024 * 1024;    ///< larger pictures are left out
    qint64 maxPicturePixels = 40LL * 1000 * 1000;    ///< larger decoded pictures are left out
};

/// Format property holding the original RTF group of a picture that cannot be shown, so that the
/// writer puts it back unchanged.
inline constexpr int RtfOpaquePictureProperty = QTextFormat::UserProperty + 0x5254;

/// Replaces the content of document by the RTF in rtf; returns what could not be read (empty when
/// everything was understood). Nothing named in the RTF is ever fetched, opened or launched.
/// `tooLarge`, when given, tells whether the note is beyond the limits of what is shown (its bytes
/// or its paragraphs and cells): then only its beginning was read, and one message says why.
QStringList readRtfInto(QTextDocument &document, const QByteArray &rtf, const RtfLimits &limits = {},
                        bool *tooLarge = nullptr);

/// A new document read from rtf, with the messages of readRtfInto.
struct RtfReadResult
{
    std::unique_ptr<QTextDocument> document;
    QStringList messages;
    bool tooLarge = false;
};

/// A size in bytes as the user reads it ("512 bytes", "3.4 MB").
QString rtfSizeText(qint64 bytes);
RtfReadResult readRtf(const QByteArray &rtf, const RtfLimits &limits = {});

/// The whole document as plain, readable RTF.
QByteArray writeRtf(const QTextDocument &document);

} // namespace lumicord
