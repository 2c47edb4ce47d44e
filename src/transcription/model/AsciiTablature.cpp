#include "transcription/model/AsciiTablature.h"

#include "library/FileTypes1.h"
#include "library/FolderItemHelpers.h"
#include "library/MiscHelpers.h"
#include "library/SongRiff.h"
#include "platform/ports/DesktopPort.h"
#include "platform/ports/FileDialogPort.h"
#include "transcription/bars/NoteTimes.h"
#include "transcription/model/TranscriptionGrid.h"
#include "transcription/model/TranscriptionObject.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace lumicord {

namespace {

// Neighbouring columns stand four characters apart, so a mark never takes more room than that.
constexpr qsizetype MaxMarkLength = 4;
constexpr int ExportBlockWidth = 80;
constexpr int ExportBlankLines = 3;

// What an element writes into the staff text, and on which line.
struct Mark {
    enum class Place { OwnLine, EveryLine, MiddleLine };
    QString text;
    Place place;
};

// Matches "fret 0" to "fret 26" in any letter case. The set is built once, on the first call, and
// the exact match is what lets markOf get the number by dropping the first five characters.
bool isFretKind(const QString &kind)
{
    static const QSet<QString> frets = [] {
        QSet<QString> names;
        for (int fret = 0; fret <= 26; ++fret)
            names.insert(QStringLiteral("fret %1").arg(fret));
        return names;
    }();
    return frets.contains(kind.toLower());
}

bool isKind(const QString &kind, const char *name)
{
    return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::optional<Mark> markOf(const TranscriptionObject &element)
{
    const QString &kind = element.objectType;
    QString text;
    if (isFretKind(kind))
        text = kind.mid(5);
    else if (isKind(kind, "Tab X Note"))
        text = QStringLiteral("X");
    else if (kind.contains(QLatin1String("Bar Line"), Qt::CaseInsensitive) || isKind(kind, "Repeat Bar Left")
             || isKind(kind, "Repeat Bar Right"))
        return Mark{QStringLiteral("|"), Mark::Place::EveryLine};
    else if (isKind(kind, "Repeat Bar"))
        return Mark{QStringLiteral("%"), Mark::Place::MiddleLine};
    else
        return std::nullopt;

    // Only frets and X notes get these signs, as the bar kinds have returned already. Fret 12 with
    // a bend, a vibrato and SlideIn 1 grows to "12bv", then to "/12bv", and is cut to "/12b".
    if (element.Bend > 0)
        text += QLatin1Char('b');
    if (element.vibratoType > 0)
        text += QLatin1Char('v');
    if (element.SlideIn == 1)
        text.prepend(QLatin1Char('/'));
    else if (element.SlideIn == 2)
        text.prepend(QLatin1Char('\\'));
    // A slide into a two-digit fret with bend and vibrato would run into the next column:
    // the vibrato sign gives way.
    text.truncate(MaxMarkLength);
    return Mark{text, Mark::Place::OwnLine};
}

void appendToEveryLine(QStringList &lines, qsizetype count)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i].append(QString(count, QLatin1Char('-')));
}

} // namespace

int PositionOfLastSearchCharacter(const QString &text, const QString &searched)
{
    if (searched.isEmpty())
        return 0;
    // lastIndexOf gives -1 for a miss, so adding 1 yields both the 1-based position and the 0 for
    // "not found".
    return int(text.lastIndexOf(searched, -1, Qt::CaseInsensitive) + 1);
}

QStringList CreateASCIITablatureStaff(const RiffSlot &slot)
{
    const int lineCount = TranscriptionGrid::drawableLineCount(slot);
    QStringList lines(lineCount + 1);
    const int last = getLastColumnInTranscription(slot);
    if (last >= 0) {
        // The last column needs only its first character here: column 8 starts at character 16, so
        // the lines get 17. A negative last column leaves them empty, and an empty staff without
        // marks is framed to "|------|".
        for (int i = 1; i <= lineCount; ++i)
            lines[i] = QString(2 * qsizetype(last) + 1, QLatin1Char('-'));
    }

    for (const TranscriptionObjectPtr &element : slot.TranscriptionItem) {
        if (!TranscriptionGrid::isColumnOnGrid(element->Column))
            continue;
        const std::optional<Mark> mark = markOf(*element);
        if (!mark)
            continue;
        int line = 1;
        if (mark->place == Mark::Place::OwnLine) {
            if (!TranscriptionGrid::isTablatureRow(slot, element->Row))
                continue;
            line = lineCount - element->Row / 2;
        } else if (mark->place == Mark::Place::MiddleLine) {
            line = (lineCount + 1) / 2; // halves round up: line 2 of 4, 3 of 5 or 6, 4 of 7
        }

        const qsizetype position = 2 * qsizetype(element->Column);
        const qsizetype length = mark->text.size();
        // The lines hold one character for the last column, so a longer mark there first widens
        // them all: "12" adds one dash.
        if (length >= 2 && element->Column == last)
            appendToEveryLine(lines, length - 1);
        // Only a mark on an odd column, read from a file, can reach past the end.
        if (position + length > lines[1].size())
            appendToEveryLine(lines, position + length - lines[1].size());
        lines[line].replace(position, length, mark->text);
        if (mark->place == Mark::Place::EveryLine) {
            for (int i = 2; i <= lineCount; ++i)
                lines[i][position] = QLatin1Char('|');
        }
    }

    if (!lines[1].startsWith(QLatin1Char('|'))) {
        for (int i = 1; i <= lineCount; ++i)
            lines[i].prepend(QLatin1String("|---"));
    }
    if (!lines[1].endsWith(QLatin1Char('|'))) {
        for (int i = 1; i <= lineCount; ++i)
            lines[i].append(QLatin1String("---|"));
    }
    return lines;
}

QString DivideTablature(QStringList &lines, int blockWidth, int blankLines)
{
    QString text;
    if (lines.size() < 2) {
        lines.fill(QString());
        return text;
    }
    const QString cr = MiscHelpers::CR();
    // A width of at least 1 keeps the cut above zero, so cutting without a bar line always
    // shortens the lines.
    const qsizetype width = std::max(blockWidth, 1);
    // Without a bar line to cut at, cut at a multiple of 4 so that columns stay in step.
    const qsizetype cut = width >= 4 ? width / 4 * 4 : width;

    while (!lines[1].isEmpty()) {
        if (lines[1].size() <= width) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                text += lines[i] + cr;
                lines[i].clear();
            }
            // The final block leaves here, before the blank lines are added, so none follow it.
            continue;
        }
        const int position = PositionOfLastSearchCharacter(lines[1].left(width), QStringLiteral("|"));
        // Position 1 is the bar that opens the line: cutting there would remove one character and
        // put back three, without end. A bar at position 75 gives a block of 75 characters, and
        // the next line is "|--" plus the rest from character 76.
        if (position >= 2) {
            // The block ends with the bar line; the next begins with one.
            for (qsizetype i = 1; i < lines.size(); ++i) {
                text += lines[i].left(position) + cr;
                lines[i] = QLatin1String("|--") + lines[i].mid(position);
            }
        } else {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                text += lines[i].left(cut) + cr;
                lines[i] = lines[i].mid(cut);
            }
        }
        if (!lines[1].isEmpty())
            text += cr.repeated(std::max(blankLines, 0));
    }
    lines.fill(QString());
    return text;
}

QString ConvertToASCIITablature(const RiffSlot &slot)
{
    QStringList lines = CreateASCIITablatureStaff(slot);
    return DivideTablature(lines, ExportBlockWidth, ExportBlankLines);
}

QString tablatureTextOfSlots(const QList<RiffSlotPtr> &riffSlots)
{
    const QString cr = MiscHelpers::CR();
    // Each staff text ends with a line break, so the first three breaks make three empty lines.
    // After the dashes, one break ends their line and two empty lines remain.
    const QString separator = cr.repeated(3) + QString(80, QLatin1Char('-')) + cr.repeated(3);
    QString text;
    for (const RiffSlotPtr &slot : riffSlots) {
        if (!slot || slot->Type != QLatin1String("Transcription") || IsTranscriptionStandardNotation(*slot))
            continue;
        if (!text.isEmpty())
            text += separator;
        text += ConvertToASCIITablature(*slot);
    }
    return text;
}

FileResult ExportRiffTabToASCII(const SongRiff &riff, FileDialogPort &dialogs, DesktopPort &desktop)
{
    FileDialogRequest request;
    request.proposedName = QStringLiteral("My Tablature");
    const QString textType = FileTypes1::pText().Name;
    request.filters = {FileTypeFilter{textType, FileTypes1::namePatterns(textType)}};
    const std::optional<QString> file = dialogs.saveFile(request);
    if (!file)
        return FileResult::success();

    // The user chose this file; a link there leads where the user keeps it.
    const FileResult written =
        FolderItemHelpers::Text(*file, tablatureTextOfSlots(riff.Slot), FolderItemHelpers::Links::Follow);
    if (!written)
        return written;
    desktop.revealFile(*file);
    return FileResult::success();
}

} // namespace lumicord
