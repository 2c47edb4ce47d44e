#pragma once

#include "library/RiffSlot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace lumicord {

/// One riff: its header data, read from its info file, and, for the open riff, its slots.
/// One object may be held by the open riff and the riff database at once (SongRiffPtr).
struct SongRiff {
    QString Name;            ///< the riff folder's name without its leading "<n>-"
    QList<RiffSlotPtr> Slot; ///< slots in slot order; slot i lives in the files numbered i + 1
    QString Genre;
    QString Key;
    QString Tempo;
    QString Complexity;
    QString Smoothness;
    QString Keywords;
    QString SongRiffFolder;  ///< absolute path of the riff folder; empty when none
    int FlagColor = 0;       ///< 0 none, 1-8 Red, Magenta, Yellow, LightBlue, Blue, Green, Black, White
    std::optional<QDate> CreationDate;
    QString Mode;
    QString Capo;
    QString Tuning;
    QString Technique;
    QString ScaleDirection;
    QString Length;
    QString Dynamics;
    QString NoteTypes;
    QString Mood;
    QString TonalCharacter;
    QString Scale;
    QString ProgressionString;              ///< 12 chord cells joined by ","
    QString ProgressionModifierString;      ///< 12 chord-variant cells joined by ","
    QString ProgressionTimeSignatureString; ///< 12 time-signature cells joined by ","
    /// Why the riff's folder or info file could not be read when the record was last filled from
    /// it; empty when the header holds the file's values or values the program or the user gave.
    /// A record that could not be read is never written: its values are not the riff's.
    QString InfoFileUnreadable;
    /// The header holds text the user typed that the info file does not hold yet (a save of the
    /// keywords that failed): the next save, leaving the riff or quitting writes it.
    bool HeaderUnsaved = false;

    /// The sum of the heights of all slots; 0 without slots.
    int GetTotalHeightOfAllSlots() const;

    /// The riff's 22-field library row string; its item reference is relative to the library root
    /// `applicationDocumentsFolder` (empty field when that or the riff folder is not set).
    QString GetPropertiesAsRowString(const QString &applicationDocumentsFolder) const;

    /// The 22 fields of a library row of this riff shown as `name` with the item reference
    /// `reference`: its date (today's when it has none), "SongRiff", its flag, characteristics and
    /// keywords, each as the row string carries it.
    QStringList rowFields(const QString &name, const QString &reference) const;
};

using SongRiffPtr = std::shared_ptr<SongRiff>;

/// A characteristic of a riff: its name (also its info-file key) and its field.
struct Characteristic {
    const char *name;
    QString SongRiff::*field;
};

/// The sixteen characteristics in the order of the row string and the info file.
const std::array<Characteristic, 16> &riffCharacteristics();

/// `value` as a field of a library row string carries it: a ";" becomes a blank.
QString rowStringValue(const QString &value);

/// Gives a new riff its defaults: every characteristic and progression cell "Unspecified",
/// no flag, no keywords. Name, folder, date and slots stay.
void SetRiffCharacteristicsUnspecified(SongRiff &riff);

} // namespace lumicord
