/*
 * Decides which riffs of a list meet a set of search criteria. filterRiffsByCriteria first turns
 * the criteria into prepared tests (parsed dates, a ListTest for each usable selection, a flag
 * table, split keywords), then runs them over the riffs and removes those that fail. Preparing
 * outside the loop leaves mostly comparisons on views into the riff's own strings for each riff.
 * Characteristic titles lead to a riff field through a pointer to member, while progression cells
 * are cut out of comma-joined strings. RiffsMeetingCriteria runs the same filter on a copy of the
 * list.
 */
#include "search/SearchMatching.h"

#include "library/NumberedNames.h"


#include <algorithm>

namespace lumicord {

namespace {

// Reads the digits at the start of a part: "12abc" gives 12, "abc" gives 0. Reading stops after
// nine digits, so the number always fits an int.
int leadingNumber(QStringView part)
{
    qsizetype n = 0;
    while (n < part.size() && part.at(n).isDigit() && n < 9)
        ++n;
    return n == 0 ? 0 : part.left(n).toInt();
}

/// "*" + each selected text + "*": a value passes when "*value*" lies in it, which matches whole
/// entries (and, as before, a value holding "*" that spans two selected entries).
QString selectionText(const QStringList &selected)
{
    QString text = QStringLiteral("*");
    for (const QString &row : selected)
        text += row + QLatin1Char('*');
    return text;
}

// The asterisks around the value force whole-entry matches: in "*Rock*Jazz*" the value "rock" is
// found as "*rock*", but "Roc" is not, since no asterisk follows its c.
bool selectionHolds(const QString &selection, QStringView value)
{
    QString needle;
    needle.reserve(value.size() + 2);
    needle += QLatin1Char('*');
    needle += value;
    needle += QLatin1Char('*');
    return selection.contains(needle, Qt::CaseInsensitive);
}

// Returns a view into `progression`, which must outlive the result. For "I,IV,V" and cell 2, start
// moves to 2, the next comma is at 4, and "IV" comes back; cell 4 runs out of commas and gives an
// empty view.
QStringView cellView(const QString &progression, int cell)
{
    qsizetype start = 0;
    for (int n = 1; n < cell; ++n) {
        start = progression.indexOf(QLatin1Char(','), start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = progression.indexOf(QLatin1Char(','), start);
    return QStringView(progression).mid(start, end < 0 ? -1 : end - start);
}

// One prepared list condition. Exactly one of `field` and `progression` is set by
// filterRiffsByCriteria, which tells the two kinds apart by whether `field` is null; `cell` counts
// only for a progression.
struct ListTest {
    ListTest(const QStringList &selected, RiffTextField field, RiffTextField progression, int cell)
        : rows(selected)
        , selection(selectionText(selected))
        , field(field)
        , progression(progression)
        , cell(cell)
        , plainRows(std::none_of(selected.cbegin(), selected.cend(), [](const QString &row) { return row.contains(QLatin1Char('*')); }))
    {
    }

    /// Whether "*value*" lies in the selection text. Without asterisks that is a whole row
    /// equal to the value, found without building the texts.
    bool passes(QStringView value) const
    {
        // The quick path needs both sides free of asterisks, because only then do row equality and
        // the search in the joined text give the same answer.
        if (plainRows && !value.contains(QLatin1Char('*'))) {
            return std::any_of(rows.cbegin(), rows.cend(), [&](const QString &row) {
                return value.compare(row, Qt::CaseInsensitive) == 0;
            });
        }
        return selectionHolds(selection, value);
    }

    QStringList rows;
    QString selection;
    RiffTextField field = nullptr;       // characteristic lists
    RiffTextField progression = nullptr; // progression lists
    int cell = 0;
    bool plainRows = true;
};

} // namespace

std::optional<QDate> parseSearchDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('/'));
    const int month = std::clamp(parts.size() > 0 ? leadingNumber(parts.at(0)) : 0, 1, 12);
    const int twoDigitYear = parts.size() > 2 ? leadingNumber(parts.at(2)) : 0;
    const int year = twoDigitYear <= 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
    // The day is limited last because its upper bound depends on month and year: "2/31/09" becomes
    // February 28, 2009. The month is already 1 to 12 here, so the first of the month is a valid
    // date to ask.
    const int day = std::clamp(parts.size() > 1 ? leadingNumber(parts.at(1)) : 0, 1, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

QString searchDateText(const QDate &date)
{
    // Padding the year keeps 2009 as "09". parseSearchDate restores the same date for the years
    // 1951 to 2050, the span its two-digit rule covers.
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

RiffTextField characteristicFieldForTitle(const QString &title)
{
    // Titles of two words carry a blank here, unlike the run-together names in the preference
    // keys: "ScaleDirection" would find no field.
    static const std::array<std::pair<const char *, RiffTextField>, 16> fields{{
        {"Genre", &SongRiff::Genre},
        {"Key", &SongRiff::Key},
        {"Scale", &SongRiff::Scale},
        {"Mode", &SongRiff::Mode},
        {"Tempo", &SongRiff::Tempo},
        {"Scale Direction", &SongRiff::ScaleDirection},
        {"Complexity", &SongRiff::Complexity},
        {"Smoothness", &SongRiff::Smoothness},
        {"Technique", &SongRiff::Technique},
        {"Tuning", &SongRiff::Tuning},
        {"Capo", &SongRiff::Capo},
        {"Length", &SongRiff::Length},
        {"Dynamics", &SongRiff::Dynamics},
        {"Note Types", &SongRiff::NoteTypes},
        {"Mood", &SongRiff::Mood},
        {"Tonal Character", &SongRiff::TonalCharacter},
    }};
    for (const auto &[name, field] : fields) {
        if (title.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

QString progressionCell(const QString &progression, int cell)
{
    return cellView(progression, cell).toString();
}

void filterRiffsByCriteria(QList<SongRiffPtr> &riffs, const SearchCriteria &criteria)
{
    const std::optional<QDate> from = parseSearchDate(criteria.fromDate);
    const std::optional<QDate> to = parseSearchDate(criteria.toDate);

    QList<ListTest> lists;
    for (const CharacteristicCriterion &c : criteria.characteristics) {
        // An empty selection must be skipped: a ListTest without rows would let no value pass and
        // so remove every riff.
        if (c.selected.isEmpty())
            continue;
        if (const RiffTextField field = characteristicFieldForTitle(c.title))
            lists.append(ListTest(c.selected, field, nullptr, 0));
    }
    static const std::array<RiffTextField, 3> progressionStrings{
        &SongRiff::ProgressionString, &SongRiff::ProgressionModifierString, &SongRiff::ProgressionTimeSignatureString};
    // The 36 cells map to three strings of twelve: index 25 gives string 25 / 12 = 2, the time
    // signatures, and cell 25 % 12 + 1 = 2.
    for (int i = 0; i < int(criteria.progressions.size()); ++i) {
        if (!criteria.progressions[i].isEmpty())
            lists.append(ListTest(criteria.progressions[i], nullptr, progressionStrings[i / 12], i % 12 + 1));
    }

    std::array<bool, 9> flagWanted{};
    for (int flag : criteria.flags) {
        // Codes outside the table are ignored, which keeps the write within its nine entries.
        if (flag >= 0 && flag < int(flagWanted.size()))
            flagWanted[std::size_t(flag)] = true;
    }

    QStringList keywords;
    // Repeated blanks yield empty pieces, which are dropped.
    for (const QString &piece : criteria.keywords.split(QLatin1Char(' '))) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            keywords.append(word);
    }

    // Cheap tests first; every test must pass, so their order does not change the result.
    const auto fails = [&](const SongRiffPtr &riff) {
        // Both ends of the range are inclusive, so a riff created on the first or last day passes.
        if (riff->CreationDate) {
            if (from && *riff->CreationDate < *from)
                return true;
            if (to && *riff->CreationDate > *to)
                return true;
        }
        if (!criteria.flags.isEmpty()
            && !(riff->FlagColor >= 0 && riff->FlagColor < int(flagWanted.size()) && flagWanted[std::size_t(riff->FlagColor)]))
            return true;
        for (const ListTest &test : lists) {
            const QStringView value = test.field ? QStringView((*riff).*(test.field)) : cellView((*riff).*(test.progression), test.cell);
            if (!test.passes(value))
                return true;
        }
        if (!criteria.name.isEmpty()) {
            // Takes the last part of the folder path. Without a slash lastIndexOf gives -1, and
            // adding 1 starts the view at 0, the whole text.
            const QStringView folder = QStringView(riff->SongRiffFolder).mid(riff->SongRiffFolder.lastIndexOf(QLatin1Char('/')) + 1);
            const bool found = folder.contains(QLatin1String(": "))
                ? GlobalFunctions::ReplaceNumberAndColonWithNumberAndDash(folder.toString()).contains(criteria.name, Qt::CaseInsensitive)
                : folder.contains(criteria.name, Qt::CaseInsensitive);
            if (!found)
                return true;
        }
        // Keywords match as parts of the text, so "blu" finds "Blues".
        for (const QString &word : keywords) {
            if (!riff->Keywords.contains(word, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    erase_if(riffs, fails);
}

QList<SongRiffPtr> RiffsMeetingCriteria(const QList<SongRiffPtr> &database, const SearchCriteria &criteria)
{
    // Filtering works on this copy of the pointer list, so `database` keeps all its entries.
    QList<SongRiffPtr> result = database;
    filterRiffsByCriteria(result, criteria);
    return result;
}

} // namespace lumicord
