#include "search/SearchMatching.h"

#include "library/NumberedNames.h"

#include <QFileInfo>

#include <algorithm>

namespace lumicord {

namespace {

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

bool selectionHolds(const QString &selection, const QString &value)
{
    return selection.contains(QLatin1Char('*') + value + QLatin1Char('*'), Qt::CaseInsensitive);
}

struct ListTest {
    QString selection;
    RiffTextField field = nullptr;       // characteristic lists
    RiffTextField progression = nullptr; // progression lists
    int cell = 0;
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
    const int day = std::clamp(parts.size() > 1 ? leadingNumber(parts.at(1)) : 0, 1, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

QString searchDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

RiffTextField characteristicFieldForTitle(const QString &title)
{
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
    qsizetype start = 0;
    for (int n = 1; n < cell; ++n) {
        start = progression.indexOf(QLatin1Char(','), start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = progression.indexOf(QLatin1Char(','), start);
    return progression.mid(start, end < 0 ? -1 : end - start);
}

void filterRiffsByCriteria(QList<SongRiffPtr> &riffs, const SearchCriteria &criteria)
{
    const std::optional<QDate> from = parseSearchDate(criteria.fromDate);
    const std::optional<QDate> to = parseSearchDate(criteria.toDate);

    QList<ListTest> lists;
    for (const CharacteristicCriterion &c : criteria.characteristics) {
        if (c.selected.isEmpty())
            continue;
        if (const RiffTextField field = characteristicFieldForTitle(c.title))
            lists.append({selectionText(c.selected), field, nullptr, 0});
    }
    static const std::array<RiffTextField, 3> progressionStrings{
        &SongRiff::ProgressionString, &SongRiff::ProgressionModifierString, &SongRiff::ProgressionTimeSignatureString};
    for (int i = 0; i < int(criteria.progressions.size()); ++i) {
        if (!criteria.progressions[i].isEmpty())
            lists.append({selectionText(criteria.progressions[i]), nullptr, progressionStrings[i / 12], i % 12 + 1});
    }

    QString flagSelection;
    if (!criteria.flags.isEmpty()) {
        flagSelection = QStringLiteral("*");
        for (int flag : criteria.flags)
            flagSelection += QString::number(flag) + QLatin1Char('*');
    }

    QStringList keywords;
    for (const QString &piece : criteria.keywords.split(QLatin1Char(' '))) {
        const QString word = piece.trimmed();
        if (!word.isEmpty())
            keywords.append(word);
    }

    const auto fails = [&](const SongRiffPtr &riff) {
        if (!criteria.name.isEmpty()) {
            const QString folderName = GlobalFunctions::ReplaceNumberAndColonWithNumberAndDash(QFileInfo(riff->SongRiffFolder).fileName());
            if (!folderName.contains(criteria.name, Qt::CaseInsensitive))
                return true;
        }
        if (riff->CreationDate) {
            if (from && *riff->CreationDate < *from)
                return true;
            if (to && *riff->CreationDate > *to)
                return true;
        }
        for (const ListTest &test : lists) {
            const QString value = test.field ? (*riff).*(test.field) : progressionCell((*riff).*(test.progression), test.cell);
            if (!selectionHolds(test.selection, value))
                return true;
        }
        if (!flagSelection.isEmpty() && !selectionHolds(flagSelection, QString::number(riff->FlagColor)))
            return true;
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
    QList<SongRiffPtr> result = database;
    filterRiffsByCriteria(result, criteria);
    return result;
}

} // namespace lumicord
