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

QString *textField(SongRiff &riff, const QString &key)
{
    // A table of the keys as written and in folded form: building the library list reads
    // thousands of info files, and keys in any letter case still count.
    static const QHash<QString, QString SongRiff::*> fields = [] {
        QList<QPair<QString, QString SongRiff::*>> keys;
        for (const Characteristic &c : riffCharacteristics())
            keys.append({QString::fromLatin1(c.name), c.field});
        keys.append({QStringLiteral("Keywords"), &SongRiff::Keywords});
        keys.append({QStringLiteral("ChordProgression"), &SongRiff::ProgressionString});
        keys.append({QStringLiteral("ChordProgressionModifier"), &SongRiff::ProgressionModifierString});
        keys.append({QStringLiteral("ChordProgressionTimeSignature"), &SongRiff::ProgressionTimeSignatureString});
        QHash<QString, QString SongRiff::*> table;
        for (const auto &[name, field] : std::as_const(keys)) {
            table.insert(name, field);
            table.insert(name.toCaseFolded(), field);
        }
        return table;
    }();
    auto field = fields.constFind(key);
    if (field == fields.constEnd())
        field = fields.constFind(key.toCaseFolded());
    return field == fields.constEnd() ? nullptr : &(riff.*field.value());
}

bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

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
    for (const QString &line : MiscHelpers::splitLines(QString::fromUtf8(contents))) {
        const qsizetype tab = line.indexOf(Tab);
        const QString key = tab < 0 ? line : line.left(tab);
        const qsizetype end = tab < 0 ? -1 : line.indexOf(Tab, tab + 1);
        const QString value = tab < 0 ? QString() : line.mid(tab + 1, end < 0 ? -1 : end - tab - 1);
        if (key.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            riff.CreationDate = dateFromSqlDate(value);
        else if (key.compare(QLatin1String("FlagColor"), Qt::CaseInsensitive) == 0)
            riff.FlagColor = flagFromText(value);
        else if (QString *field = textField(riff, key))
            *field = value;
    }
}

FileResult SaveSongRiffInfoFile(SongRiff &riff)
{
    if (!riff.CreationDate)
        riff.CreationDate = QDate::currentDate();
    if (!isExistingFolder(riff.SongRiffFolder))
        return FileResult::failure(QString());
    const QString file = FileItems::childByName(riff.SongRiffFolder, riffInfoFileName())
                             .value_or(QDir(riff.SongRiffFolder).filePath(riffInfoFileName()));
    return FolderItemHelpers::writeWholeFile(file, riffInfoFileContents(riff));
}

namespace {

// Takes an info file's bytes into `riff`; its name comes from the folder, as the list shows it.
void applyInfoFile(SongRiff &riff, const QByteArray &contents)
{
    readRiffInfoFileContents(riff, contents);
    riff.Name = GlobalFunctions::RemoveLeadingNumberAndDash(QFileInfo(QDir::cleanPath(riff.SongRiffFolder)).fileName());
}

} // namespace

bool OpenInfoFileToSongRiff(SongRiff &riff)
{
    if (!isExistingFolder(riff.SongRiffFolder))
        return false;
    const auto file = FileItems::childByName(riff.SongRiffFolder, riffInfoFileName());
    if (!file || !QFileInfo(*file).isFile())
        return false;
    QFile in(*file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    applyInfoFile(riff, in.readAll());
    return true;
}

bool OpenInfoFileToSongRiff(SongRiff &riff, const FileItems::FolderWithFile &folder)
{
    if (!folder.scan.ok || !folder.file || folder.file->kind == FileItems::EntryKind::Folder)
        return false;
    // A link is followed as any open of it would; a file too large for one read is read as before.
    if (!folder.bytes)
        return OpenInfoFileToSongRiff(riff);
    applyInfoFile(riff, *folder.bytes);
    return true;
}

} // namespace lumicord
