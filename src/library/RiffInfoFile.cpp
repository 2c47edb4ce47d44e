#include "library/RiffInfoFile.h"

#include "library/FolderItemHelpers.h"
#include "library/MiscHelpers.h"
#include "library/NumberedNames.h"
#include "library/SongRiff.h"
#include "platform/FileItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumicord {

namespace {

const QLatin1Char Tab('\t');

// A value is one line of the file: a TAB would cut it, a line end would start a forged line.
QString lineValue(const QString &value)
{
    QString text = value;
    for (const QChar c : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

// Any year, month and day become a valid date: each part is brought into its range.
QDate dateFromParts(int year, int month, int day)
{
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

QDate dateFromSqlDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const auto part = [&](qsizetype i) {
        return i < parts.size() ? MiscHelpers::toInt32(MiscHelpers::Val(parts.at(i))) : 0;
    };
    return dateFromParts(part(0), part(1), part(2));
}

// Flag codes outside 0 to 8 name no flag.
int flagFromText(const QString &text)
{
    const int flag = MiscHelpers::toInt32(MiscHelpers::Val(text));
    return flag >= 0 && flag <= 8 ? flag : 0;
}

// The keys an info file's lines are read by: the date, the flag and the text fields.
struct InfoKey {
    QLatin1StringView name;
    QString SongRiff::*field = nullptr; // none for the date and the flag
};

const QList<InfoKey> &infoKeys()
{
    static const QList<InfoKey> keys = [] {
        QList<InfoKey> list{{QLatin1StringView("Date")}, {QLatin1StringView("FlagColor")}};
        for (const Characteristic &c : riffCharacteristics())
            list.append({QLatin1StringView(c.name), c.field});
        list.append({QLatin1StringView("Keywords"), &SongRiff::Keywords});
        list.append({QLatin1StringView("ChordProgression"), &SongRiff::ProgressionString});
        list.append({QLatin1StringView("ChordProgressionModifier"), &SongRiff::ProgressionModifierString});
        list.append({QLatin1StringView("ChordProgressionTimeSignature"), &SongRiff::ProgressionTimeSignatureString});
        return list;
    }();
    return keys;
}

// The number that `text` is when it is nothing but 1 to 9 decimal digits (as Val reads it).
std::optional<int> plainNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A date written as "<year>-<month>-<day>" in plain digits, the way every info file has it, is
// read without the general reading of numbers.
QDate dateOf(QStringView text)
{
    const qsizetype first = text.indexOf(QLatin1Char('-'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('-'), first + 1);
    if (second >= 0 && text.indexOf(QLatin1Char('-'), second + 1) < 0) {
        const auto year = plainNumber(text.first(first));
        const auto month = plainNumber(text.sliced(first + 1, second - first - 1));
        const auto day = plainNumber(text.sliced(second + 1));
        if (year && month && day)
            return dateFromParts(*year, *month, *day);
    }
    return dateFromSqlDate(text.toString());
}

int flagOf(QStringView text)
{
    if (const auto flag = plainNumber(text))
        return *flag <= 8 ? *flag : 0;
    return flagFromText(text.toString());
}

// The text of the UTF-8 `bytes` as decoding the whole file gives it where they lie. Qt leaves out
// a byte order mark at the start of what it decodes, which only the file's own start may drop.
QString textOf(QByteArrayView bytes)
{
    static constexpr QByteArrayView Mark("\xEF\xBB\xBF");
    QString marks;
    while (bytes.startsWith(Mark)) {
        marks += QChar(0xFEFF);
        bytes = bytes.sliced(Mark.size());
    }
    return marks.isEmpty() ? QString::fromUtf8(bytes) : marks + QString::fromUtf8(bytes);
}

// The characteristics and progressions of info files repeat from riff to riff ("Unspecified", the
// usual keys and tempos): each thread keeps those it has read, found by their bytes, so that the
// records of a library share one string for each instead of holding a copy per riff, and a value
// seen before is not decoded again.
QString sharedValue(QByteArrayView value)
{
    constexpr qsizetype LongestShared = 256;
    constexpr qsizetype MostShared = 4096;
    if (value.isEmpty() || value.size() > LongestShared)
        return textOf(value);
    // The keys view the bytes kept beside them, which never change or move while they are kept.
    struct Seen {
        std::vector<QByteArray> bytes;
        QHash<QByteArrayView, QString> texts;
    };
    thread_local Seen seen;
    const auto found = seen.texts.constFind(value);
    if (found != seen.texts.cend())
        return *found;
    QString made = textOf(value);
    if (seen.texts.size() < MostShared) {
        seen.bytes.push_back(value.toByteArray());
        seen.texts.insert(QByteArrayView(seen.bytes.back()), made);
    }
    return made;
}

// The known key `key` is, its letters in any case (as Qt compares them case-insensitively); none
// for another. Every known key is ASCII, whose letters fold as ASCII letters do, so an ASCII key
// is found by its folded text at once, without comparing it with each known key in turn (an info
// file has two dozen lines and a build reads thousands of them); any other key is compared as ever.
const InfoKey *infoKeyOf(QByteArrayView key)
{
    constexpr qsizetype Longest = 64;
    struct Table {
        std::vector<std::string> folded; // the known keys' texts, folded; the map's keys view them
        std::unordered_map<std::string_view, const InfoKey *> byFolded;
    };
    static const Table table = [] {
        Table made;
        made.folded.reserve(std::size_t(infoKeys().size()));
        for (const InfoKey &known : infoKeys()) {
            std::string folded(known.name.data(), std::size_t(known.name.size()));
            std::transform(folded.begin(), folded.end(), folded.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
            made.folded.push_back(std::move(folded));
        }
        // The first of two that fold alike wins, as when comparing with each in turn.
        for (qsizetype i = 0; i < infoKeys().size(); ++i)
            made.byFolded.emplace(made.folded[std::size_t(i)], &infoKeys().at(i));
        return made;
    }();
    if (key.size() <= Longest) {
        char folded[Longest];
        bool ascii = true;
        for (qsizetype i = 0; i < key.size() && ascii; ++i) {
            const char c = key.at(i);
            ascii = uchar(c) < 0x80;
            folded[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
        if (ascii) {
            const auto found = table.byFolded.find(std::string_view(folded, std::size_t(key.size())));
            return found == table.byFolded.end() ? nullptr : found->second;
        }
    }
    const QString text = textOf(key);
    for (const InfoKey &known : infoKeys()) {
        if (text.compare(known.name, Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

// Takes one "key TAB value" line into the record.
void readInfoLine(SongRiff &riff, QByteArrayView line)
{
    // The key runs to the first TAB, the value from there to the next TAB or the line's end.
    const qsizetype tab = line.indexOf('\t');
    const QByteArrayView key = tab < 0 ? line : line.first(tab);
    const qsizetype end = tab < 0 ? -1 : line.indexOf('\t', tab + 1);
    const QByteArrayView value =
        tab < 0 ? QByteArrayView() : line.sliced(tab + 1, (end < 0 ? line.size() : end) - tab - 1);
    const InfoKey *known = infoKeyOf(key);
    if (!known)
        return;
    if (known->field)
        riff.*known->field = known->field == &SongRiff::Keywords ? textOf(value) : sharedValue(value);
    else if (known->name == QLatin1String("Date"))
        riff.CreationDate = dateOf(textOf(value));
    else if (known->name == QLatin1String("FlagColor"))
        riff.FlagColor = flagOf(textOf(value));
}

bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString riffFolderMissingText()
{
    return QStringLiteral("The riff's folder can no longer be found.");
}

QString riffFolderLinkedText(const QString &folder)
{
    return QStringLiteral("The riff's folder \"%1\" is a link to \"%2\". Lumicord never reads or changes a riff "
                          "through a link, so that nothing outside the library folder is written. Put the folder "
                          "itself in place of the link to open the riff.")
        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QFileInfo(folder).symLinkTarget()));
}

QByteArray riffInfoFileContents(const SongRiff &riff)
{
    QString text;
    const auto line = [&](const QString &key, const QString &value) {
        text += key + Tab + lineValue(value) + QLatin1Char('\n');
    };
    line(QStringLiteral("Version"), QStringLiteral("1"));
    line(QStringLiteral("Date"), MiscHelpers::sqlDate(riff.CreationDate.value_or(QDate::currentDate())));
    line(QStringLiteral("FlagColor"), QString::number(riff.FlagColor));
    for (const Characteristic &c : riffCharacteristics())
        line(QLatin1String(c.name), riff.*c.field);
    line(QStringLiteral("Keywords"), riff.Keywords);
    line(QStringLiteral("ChordProgression"), riff.ProgressionString);
    line(QStringLiteral("ChordProgressionModifier"), riff.ProgressionModifierString);
    line(QStringLiteral("ChordProgressionTimeSignature"), riff.ProgressionTimeSignatureString);
    return text.toUtf8();
}

void readRiffInfoFileContents(SongRiff &riff, const QByteArray &contents)
{
    // Lines end in LF, CR LF or a lone CR; the bytes are read in place, a line at a time, and only
    // the values taken are decoded (a build of the list reads thousands of these files). Line
    // ends and TABs are never part of a longer UTF-8 sequence, so each value decodes as it would
    // within the whole; a byte order mark opening the file is left out, as decoding the whole
    // leaves it out.
    QByteArrayView text(contents);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    if (text.isEmpty())
        return;
    const char *const end = text.data() + text.size();
    for (const char *from = text.data();;) {
        // The line runs to its LF, or to a CR before that.
        const auto *lf = static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)));
        const char *lineEnd = lf ? lf : end;
        if (const auto *cr = static_cast<const char *>(std::memchr(from, '\r', std::size_t(lineEnd - from))))
            lineEnd = cr;
        readInfoLine(riff, QByteArrayView(from, lineEnd));
        if (lineEnd == end)
            break;
        from = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
}

FileResult SaveSongRiffInfoFile(SongRiff &riff, const FileItems::EntryIdentity &folder)
{
    if (!riff.CreationDate)
        riff.CreationDate = QDate::currentDate();
    // What could not be read is never written back: the record holds no values of the riff's.
    if (!riff.InfoFileUnreadable.isEmpty())
        return FileResult::failure(riff.InfoFileUnreadable);
    if (riff.SongRiffFolder.isEmpty())
        return FileResult::failure(QString());
    if (FileItems::isSymLink(riff.SongRiffFolder))
        return FileResult::failure(riffFolderLinkedText(riff.SongRiffFolder));
    // Another folder put at the riff's path (the library moved away, a riff renumbered behind the
    // program) is not the riff's: its details are never written there.
    const FileItems::EntryIdentity now = FileItems::identityOf(riff.SongRiffFolder);
    if (!isExistingFolder(riff.SongRiffFolder) || !folder.exists || !now.exists || now.device != folder.device
        || now.inode != folder.inode)
        return FileResult::failure(riffFolderMissingText());
    const QString file = FileItems::childByName(riff.SongRiffFolder, riffInfoFileName())
                             .value_or(QDir(riff.SongRiffFolder).filePath(riffInfoFileName()));
    FileResult written = FolderItemHelpers::writeWholeFileInFolder(folder, file, riffInfoFileContents(riff));
    if (written)
        riff.HeaderUnsaved = false;
    return written;
}

namespace {

// Takes an info file's bytes into `riff`; its name comes from the folder, as the list shows it.
void applyInfoFile(SongRiff &riff, const QByteArray &contents)
{
    readRiffInfoFileContents(riff, contents);
    // The record holds what the file holds now.
    riff.InfoFileUnreadable.clear();
    riff.HeaderUnsaved = false;
    riff.Name = GlobalFunctions::RemoveLeadingNumberAndDash(FileItems::lastNameOf(QDir::cleanPath(riff.SongRiffFolder)));
}

} // namespace

bool OpenInfoFileToSongRiff(SongRiff &riff)
{
    if (riff.SongRiffFolder.isEmpty())
        return false;
    // A record whose file cannot be read keeps its values but is marked, so that nothing writes
    // them over the riff's own.
    const auto unreadable = [&riff](const QString &why) {
        riff.InfoFileUnreadable = why;
        return false;
    };
    if (FileItems::isSymLink(riff.SongRiffFolder))
        return unreadable(riffFolderLinkedText(riff.SongRiffFolder));
    if (!isExistingFolder(riff.SongRiffFolder))
        return unreadable(riffFolderMissingText());
    const auto file = FileItems::childByName(riff.SongRiffFolder, riffInfoFileName());
    if (!file) {
        // A folder without an info file (one copied in by hand) holds nothing to lose; a folder
        // that cannot be listed may hold one.
        if (!FileItems::scanFolder(riff.SongRiffFolder).ok)
            return unreadable(QStringLiteral("The riff's folder \"%1\" could not be read.")
                                  .arg(QDir::toNativeSeparators(riff.SongRiffFolder)));
        riff.InfoFileUnreadable.clear();
        return false;
    }
    const QString shown = QDir::toNativeSeparators(*file);
    // Only a plain file is opened: a pipe would never end, a folder holds no details.
    if (!QFileInfo(*file).isFile())
        return unreadable(QStringLiteral("The riff's details could not be read: \"%1\" is not a file.").arg(shown));
    QFile in(*file);
    if (!in.open(QIODevice::ReadOnly))
        return unreadable(QStringLiteral("The riff's details could not be read from \"%1\": %2.").arg(shown, in.errorString()));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return unreadable(QStringLiteral("The riff's details could not be read from \"%1\": %2.").arg(shown, in.errorString()));
    applyInfoFile(riff, bytes);
    return true;
}

bool OpenInfoFileToSongRiff(SongRiff &riff, const FileItems::FolderWithFile &folder)
{
    if (folder.scan.ok && !folder.file) {
        riff.InfoFileUnreadable.clear();
        return false;
    }
    // A folder that could not be listed, or an info file that is no plain file, is looked at
    // again on its own, which tells why it cannot be read.
    if (!folder.scan.ok || folder.file->kind == FileItems::EntryKind::Folder)
        return OpenInfoFileToSongRiff(riff);
    // A link is followed as any open of it would; a file too large for one read is read as before.
    if (!folder.bytes)
        return OpenInfoFileToSongRiff(riff);
    applyInfoFile(riff, *folder.bytes);
    return true;
}

} // namespace lumicord
