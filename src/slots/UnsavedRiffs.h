#pragma once

// What the user typed into riffs that are no longer open and could not be written when they were
// left (a full disk, a folder made read-only): kept until a save works or the user lets it go.

#include "library/RiffSlot.h"
#include "platform/FileItems.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumicord {

/// A note or transcription of a riff that the riff's folder does not hold as the user left it.
struct UnsavedSlot {
    QString file;    ///< the slot's own file when it has one: the riff's page finds the slot by it
    QString target;  ///< the file the slot is written to
    QByteArray note; ///< a note's RTF; empty for a transcription
    RiffSlotPtr transcription; ///< a transcription's slot; none for a note
    /// The plain-text files the note's RTF replaces, removed once the RTF is written.
    QStringList replaces;
};

/// What could not be saved of one riff.
struct UnsavedRiff {
    QString folder; ///< the riff's folder
    QString name;   ///< the riff's name, for the messages
    std::optional<QString> keywords; ///< keywords typed whose save failed
    QList<UnsavedSlot> unsavedSlots;

    bool isEmpty() const { return !keywords && unsavedSlots.isEmpty(); }
};

/// The unsaved work of the riffs not open, by riff folder.
class UnsavedRiffs {
public:
    /// Keeps `riff`'s unsaved work in place of what was kept for its folder.
    void keep(const UnsavedRiff &riff);
    /// Takes out and returns what is kept for the riff in `folder`; none when nothing is.
    std::optional<UnsavedRiff> take(const QString &folder);
    /// Whether anything is kept.
    bool isEmpty() const { return mRiffs.isEmpty(); }
    /// Lets everything kept go.
    void clear() { mRiffs.clear(); }
    /// Writes everything kept; what is written is let go, what fails stays. Returns one line
    /// for each failure, naming the file and the system's reason.
    QStringList saveAll();

private:
    QList<UnsavedRiff> mRiffs;
};

/// Writes one kept note or transcription to its target; returns why not.
FileResult saveUnsavedSlot(const UnsavedSlot &slot);

/// Writes the keywords into the info file of the riff in `folder`, read first: nothing is written
/// when the info file cannot be read. Returns why not.
FileResult saveUnsavedKeywords(const QString &folder, const QString &keywords);

/// Whether `file` is a plain file that holds exactly `bytes` (a link or a pipe never does).
bool fileHoldsExactly(const QString &file, const QByteArray &bytes);

} // namespace lumicord
