#pragma once

// A note slot's file: reading "<n>-Note.rtf" or an older "<n>-Note.txt", and writing a note back
// only when that cannot lose what the file held.

#include "platform/FileItems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace lumicord {

/// What reading a note file found; kept with the note until it is saved.
struct NoteFileState
{
    QString file;          ///< the file read; empty for a note that has none yet
    QStringList messages;  ///< what could not be read, in words for the user
    QByteArray baseline;   ///< the note as RTF right after reading, to tell real changes
    bool plainText = false;  ///< read from a "<n>-Note.txt" file, which the next save replaces
    bool unreadable = false; ///< the file is there but could not be read at all
    /// The file is too large to show: the note shows why instead, and the file is never written.
    bool tooLarge = false;
};

/// Reads file (RTF, or plain text when it ends in ".txt") into document.
NoteFileState readNoteFile(const QString &file, QTextDocument &document);

/// Whether saving must write the note: it changed since it was read, it came from a plain-text
/// file, or it has no file yet. A note that was only shown is never rewritten, so a file holding
/// more than the reader understood keeps it; nor is a note too large to show.
bool noteNeedsWriting(const QTextDocument &document, const NoteFileState &state);

/// How high a note's text may be, from the beginning of its file alone (its lines at the usual
/// text size): `bytes` of a plain-text note when `plainText`, else of an RTF one.
double estimatedNoteHeight(const QByteArray &bytes, bool plainText);

/// The name of the note file of slot number (1 for the first slot).
QString noteFileName(int number);

/// Writes document as folder/"<number>-Note.rtf" in one step, then removes
/// folder/"<number>-Note.txt"; when the RTF cannot be written nothing is removed.
FileResult writeNoteFile(const QString &folder, int number, const QTextDocument &document);

} // namespace lumicord
