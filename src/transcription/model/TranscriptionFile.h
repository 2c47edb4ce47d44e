#pragma once

#include "library/RiffSlot.h"

#include <QByteArray>
#include <QString>

namespace lumicord {

struct SongRiff;

// A transcription slot lives in its riff folder as "<n>-Transcription.tab", n being the slot's index
// plus 1: an XML document "root" holding "TranscriptionFileFormatVersion", "transcriptionSetup" (the
// eight settings) and "notationItems" (one "transcriptionElement" per element, in list order).

/// "Yes" for true, "No" for false: how the file stores a Boolean.
QString BooleanToString(bool value);

/// True when the text is "Yes" in any letter case; every other text is false.
bool StringToBoolean(const QString &text);

/// The file name of the slot at `slotIndex`: "<slotIndex + 1>-Transcription.tab".
QString transcriptionFileName(int slotIndex);

/// The whole file for the slot's settings and elements: UTF-8 XML without whitespace between elements.
QByteArray transcriptionXml(const RiffSlot &slot);

/// A digest of what the slot's file stores (its settings and elements, in list order): two slots
/// with equal digests write the same file and draw the same music. Cheaper than the file itself.
QByteArray transcriptionContentDigest(const RiffSlot &slot);

/// What reading a transcription file did to a slot.
struct TranscriptionReadResult {
    enum class Outcome {
        Read,       ///< the settings found were taken and the elements replaced
        Ignored,    ///< the document element has fewer than two children: the slot was left as it was
        Missing,    ///< there is no such file: the slot was left as it was
        Unreadable, ///< the file could not be read as XML: the slot was left as it was
    };
    Outcome outcome = Outcome::Read;
    QString error; ///< for Unreadable: why, in words a user can read

    bool operator==(const TranscriptionReadResult &) const = default;
};

/// Which XML reader reads a transcription document: the plain one where it can (the form files are
/// written in, read many times faster, anything else read again by the general one), or the
/// general one alone (tests compare the two).
enum class TranscriptionXmlReader { PlainWhereItCan, GeneralOnly };

/// Reads the document into the slot: each setting found replaces the slot's, the elements replace
/// the slot's elements (none when "notationItems" is missing) and each gets setIconFromType. Values
/// are taken as stored. A document that is not well formed, or declares a document type, changes
/// nothing and comes back Unreadable.
TranscriptionReadResult readTranscriptionXml(const QByteArray &document, RiffSlot &slot,
                                             TranscriptionXmlReader reader = TranscriptionXmlReader::PlainWhereItCan);

/// Reads the file into the slot as readTranscriptionXml does. A file that exists but cannot be read
/// marks the slot transcriptionFileUnreadable, so that its defaults never replace the file.
TranscriptionReadResult ReadTranscriptionFile(const QString &file, RiffSlot &slot);

/// What writing a slot's transcription file did.
struct TranscriptionWriteResult {
    enum class Outcome {
        Written,            ///< the file holds the slot now, and is the slot's SlotFile
        NoRiffFolder,       ///< the riff has no folder, or it is not there: nothing written
        NotInRiff,          ///< the slot is not one of the riff's: nothing written
        UnreadableFileKept, ///< the slot's file could not be read when opened: it is left as it is
        Failed,             ///< the file could not be written: the old content stays
    };
    Outcome outcome = Outcome::Written;
    QString file;  ///< the file written, or that would have been
    QString error; ///< for UnreadableFileKept and Failed: a message to show
};

/// Rewrites the slot's file in the riff's folder from the whole slot, in one step (readers see the
/// old file or the new one), and makes it the slot's SlotFile: the numbered ".tab" file the slot was
/// read from or last written to while it is still there, else "<index + 1>-Transcription.tab".
TranscriptionWriteResult TranscriptionToXML(const SongRiff &riff, RiffSlot &slot);

/// A transcription slot appended to a riff, and how reading its file went.
struct TranscriptionSlotAdded {
    RiffSlotPtr slot;
    TranscriptionReadResult read;
};

/// Appends a transcription slot for `file` to the riff: height 160, treble clef, 5 lines, key 1, 4/4,
/// then the file's settings and elements when it exists (an empty path: no file). The caller makes
/// the slot's controls and enables them for its notation.
TranscriptionSlotAdded AddTranscriptionSlotToSongRiff(SongRiff &riff, const QString &file);

} // namespace lumicord
