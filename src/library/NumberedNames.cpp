/*
 * Reads and builds names of the form "<number>-<name>" and searches folders for numbers and names
 * in use. A number is read in two ways: the lenient one takes whatever digits come first and stops
 * at the largest int, the strict one demands a dash after the digits and works in 64 bits. The
 * folder scans build on one or the other. A proposed name or number is not reserved, so it holds
 * only until the folder changes.
 */
#include "library/NumberedNames.h"

#include "library/AliasFile.h"
#include "library/LibraryFolders.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>

namespace lumicord {

namespace {

const QLatin1Char Dash('-');

// The case-folded name parts of a folder's entries, aliases not followed.
QSet<QString> namePartsIn(const QString &folder)
{
    // An entry without a dash adds an empty text, which matches no candidate.
    QSet<QString> parts;
    if (folder.isEmpty())
        return parts;
    for (const QString &entry : FileItems::entryNames(folder))
        parts.insert(GlobalFunctions::RemoveLeadingNumberAndDash(entry).toCaseFolded());
    return parts;
}

QString firstFreeName(const QString &prefix, int count, const QList<QSet<QString>> &taken)
{
    // Counting in 64 bits keeps count + 1 from overflowing at the largest int. With count 3 and
    // "riff 4" in a set, "Riff 4" is passed over and "Riff 5" returned.
    for (qint64 k = qint64(count) + 1;; ++k) {
        const QString candidate = prefix + QString::number(k);
        const QString folded = candidate.toCaseFolded();
        const bool used = std::any_of(taken.cbegin(), taken.cend(),
                                      [&](const QSet<QString> &parts) { return parts.contains(folded); });
        if (!used)
            return candidate;
    }
}

} // namespace

QString GetLeadingNumberOfName(const QString &name)
{
    const qsizetype dash = name.indexOf(Dash);
    return dash < 0 ? name : name.left(dash);
}

namespace {

char32_t codeOf(QChar c)
{
    return c.unicode();
}

char32_t codeOf(char c)
{
    return uchar(c);
}

// The value of the digits `chars` (UTF-16 or UTF-8) begins with, capped at the largest int.
template <typename Chars>
int leadingNumberOf(const Chars &chars)
{
    constexpr qint64 largest = std::numeric_limits<int>::max();
    qint64 value = 0;
    for (const auto c : chars) {
        const char32_t code = codeOf(c);
        if (code < U'0' || code > U'9')
            break;
        // Capping at each digit keeps value * 10 + 9 well inside 64 bits however long the run is;
        // once at the cap, the value stays there.
        value = std::min(largest, value * 10 + qint64(code - U'0'));
    }
    return int(value);
}

} // namespace

int leadingNumberOfName(const QString &name)
{
    return leadingNumberOf(name);
}

int leadingNumberOfRawName(QByteArrayView name)
{
    return leadingNumberOf(name);
}

std::optional<qint64> numberOfNumberedName(const QString &name)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < name.size() && name.at(i) >= QLatin1Char('0') && name.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = name.at(i).unicode() - '0';
        // The test comes before the multiplication, which could overflow. After
        // 922337203685477580, a 7 gives exactly the largest value, and an 8 would pass it and is
        // capped.
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    // "12-" passes with an empty name part; "12", "12 A-B" and "0-A" do not.
    if (i == 0 || i >= name.size() || name.at(i) != Dash || value == 0)
        return std::nullopt;
    return value;
}

namespace GlobalFunctions {

QString RemoveLeadingNumberAndDash(const QString &name)
{
    return namePartOf(name).toString();
}

QStringView namePartOf(QStringView name)
{
    // The view points into the caller's text and is valid only as long as that text is. "3-A-B"
    // gives "A-B".
    const qsizetype dash = name.indexOf(Dash);
    return dash < 0 ? QStringView() : name.sliced(dash + 1);
}

QString ReplaceNumberAndDashWithNumberAndColon(const QString &name)
{
    const qsizetype dash = name.indexOf(Dash);
    return dash < 0 ? name : name.left(dash) + QStringLiteral(": ") + name.mid(dash + 1);
}

QString ReplaceNumberAndColonWithNumberAndDash(const QString &text)
{
    // This restores a name as long as no ": " stood before its first dash: "7-A: B" is shown as
    // "7: A: B" and comes back whole.
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    return colon < 0 ? text : text.left(colon) + Dash + text.mid(colon + 2);
}

} // namespace GlobalFunctions

QStringList &SortFolderItemListNumerically(QStringList &items)
{
    // Only the part after the last "/" is compared, so digits in a parent folder's name have no
    // effect.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return leadingNumberOfName(a.section(QLatin1Char('/'), -1)) < leadingNumberOfName(b.section(QLatin1Char('/'), -1));
    });
    return items;
}

// Uses the lenient number: an entry "2024 Tour" counts as 2024 here but is ignored by
// highestNumberedNameInFolder.
int GetHighestPrefixUsedInFolder(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    int highest = 0;
    // The highest does not depend on the order: the listing is read as the folder holds it, and
    // each number from the name's bytes. Only names entryNames gives count: a name that does not
    // decode is checked when its number would be the highest.
    const bool read = FileItems::readRawEntryNames(folder, [&](QByteArrayView name) {
        const int number = leadingNumberOfRawName(name);
        if (number > highest && FileItems::isDecodableName(name))
            highest = number;
    });
    // A failed listing gives 0, even when some names were already seen.
    return read ? highest : 0;
}

qint64 highestNumberedNameInFolder(const QString &folder)
{
    if (folder.isEmpty())
        return 0;
    qint64 highest = 0;
    // The highest does not depend on the order: the listing is not sorted.
    for (const QString &entry : FileItems::unsortedEntryNames(folder)) {
        if (const auto number = numberOfNumberedName(entry))
            highest = std::max(highest, *number);
    }
    return highest;
}

std::optional<qint64> nextNumberInFolder(const QString &folder)
{
    const qint64 highest = highestNumberedNameInFolder(folder);
    // Adding 1 to the largest value would overflow. Names with longer numbers are capped at that
    // value, so they end here too.
    if (highest == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return highest + 1;
}

int FindHighestSongRiffNumberUsed(const LibraryFolders &folders)
{
    return GetHighestPrefixUsedInFolder(folders.AllRiffsFolder);
}

int FindHighestSongNumberUsed(const LibraryFolders &folders)
{
    return std::max(GetHighestPrefixUsedInFolder(folders.CompletedSongsFolder),
                    GetHighestPrefixUsedInFolder(folders.InProgressSongsFolder));
}

QString GetNextRiffNameToUse(const LibraryFolders &folders, int riffCount)
{
    return firstFreeName(QStringLiteral("Riff "), riffCount, {namePartsIn(folders.AllRiffsFolder)});
}

QString GetNextSongNameToUse(const LibraryFolders &folders, int songCount)
{
    return firstFreeName(QStringLiteral("Untitled Song "), songCount,
                         {namePartsIn(folders.InProgressSongsFolder), namePartsIn(folders.CompletedSongsFolder)});
}

std::optional<QString> GetRiffFileWithLeadingNumber(const SongRiff &riff, int n)
{
    if (riff.SongRiffFolder.isEmpty())
        return std::nullopt;
    const QString number = QString::number(n);
    const QDir folder(riff.SongRiffFolder);
    for (const QString &entry : FileItems::entryNames(riff.SongRiffFolder)) {
        // Texts are compared, not values: for n = 3 the entry "03-A" does not match, while a bare
        // "3" does.
        if (GetLeadingNumberOfName(entry) != number)
            continue;
        // A link file stands for an outside file: its number is not that file's, and the caller
        // may delete what it gets.
        const QString path = folder.filePath(entry);
        if (!isAliasFile(path))
            return path;
    }
    return std::nullopt;
}

} // namespace lumicord
