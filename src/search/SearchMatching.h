#pragma once

#include "library/SongRiff.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumicord {

/// The selected rows of one characteristic list of the criteria window.
struct CharacteristicCriterion {
    QString title;        ///< the list's characteristic ("Genre", "Scale Direction", ...)
    QStringList selected; ///< the texts of its selected rows, top first; none: no condition
};

/// What the criteria window asks for. An empty text or an empty selection sets no condition.
struct SearchCriteria {
    QString name;     ///< tested against the riff folder's numbered name, as typed
    QString fromDate; ///< M/D/YY as the date picker writes it
    QString toDate;   ///< M/D/YY
    QList<CharacteristicCriterion> characteristics;
    /// Selected rows of the 36 progression cells: 0-11 chords, 12-23 variants, 24-35 time signatures.
    std::array<QStringList, 36> progressions;
    QList<int> flags; ///< selected flag codes (0 none, 1 red ... 8 white)
    QString keywords; ///< blank-separated words, every one required
};

/// Reads a search date text, month/day/two-digit year; a year of 50 or less is 20yy, above it
/// 19yy. A part that does not start with digits reads as 0; month and day are then brought into
/// their range (month 0 is January, day 31 of a 30-day month is its last day). Empty text: none.
std::optional<QDate> parseSearchDate(const QString &text);

/// Writes a date as the date picker does: month/day/two-digit year, "2/14/09".
QString searchDateText(const QDate &date);

/// A text field of the riff record.
using RiffTextField = QString SongRiff::*;

/// The riff field a characteristic list tests, by its title compared ignoring case; null when the
/// title names none.
RiffTextField characteristicFieldForTitle(const QString &title);

/// Cell `cell` (1-based) of a comma-joined progression string; empty when it has no such cell.
QString progressionCell(const QString &progression, int cell);

/// Removes from `riffs`, in one pass and keeping the order of the rest, every riff that fails a
/// criterion that is set. Text comparisons ignore letter case; riffs without a date pass the date
/// range; a value passes a list when it equals one selected row.
void filterRiffsByCriteria(QList<SongRiffPtr> &riffs, const SearchCriteria &criteria);

/// The riffs of `database` that meet `criteria`, in database order.
QList<SongRiffPtr> RiffsMeetingCriteria(const QList<SongRiffPtr> &database, const SearchCriteria &criteria);

} // namespace lumicord
