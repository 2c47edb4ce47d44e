/*
 * Draws slots of elements as plain-text tablature and checks each stage up to the written file.
 * Inside the frame, grid column c lands at character 4 + 2c of a staff line, counted from 0, and
 * the expected strings rest on that. Table-driven tests take the stages apart: drawing the staff,
 * finding the last bar mark, cutting the staff into blocks of at most 80 characters, and joining
 * the tablature slots of a riff. The export tests run the whole path with a fake save dialog and a
 * fake desktop, which record what they were asked.
 */
#include "library/SongRiff.h"
#include "platform/fakes/FakeDesktop.h"
#include "platform/fakes/FakeFileDialogs.h"
#include "transcription/model/AsciiTablature.h"

#include "TestMain.h"
#include "TranscriptionTestHelpers.h"

#include <QDir>
#include <QFile>

using namespace lumicord;
using lumicord::test::element;
using lumicord::test::fret;

namespace {

const QString CR = QStringLiteral("\r");

QString dashes(int count)
{
    return QString(count, QLatin1Char('-'));
}

// Clef 0 lets a slot of 4 lines count as tablature too, which the export test relies on when it
// adds an empty second slot.
RiffSlotPtr tablature(int lines, const QList<TranscriptionObjectPtr> &elements = {})
{
    auto slot = std::make_shared<RiffSlot>();
    slot->Type = QStringLiteral("Transcription");
    slot->TranscriptionClef = 0;
    slot->TranscriptionLineCount = lines;
    slot->TranscriptionItem = elements;
    return slot;
}

// The staff lines 1 to the last, checking that entry 0 stays empty.
QStringList staffLines(const RiffSlot &slot)
{
    // Entry 0 is unused, so that staff line n stands at index n. If it holds text, a list that no
    // row expects is returned, and the failed comparison prints the reason.
    QStringList lines = CreateASCIITablatureStaff(slot);
    if (lines.isEmpty() || !lines.first().isEmpty())
        return {QStringLiteral("<entry 0 not empty>")};
    lines.removeFirst();
    return lines;
}

// The blocks of a divided text, each as its lines; fails (empty list) when the text does not have
// the form "lines, each ended by CR, 3 empty lines between blocks".
QList<QStringList> blocksOf(const QString &text, int lineCount)
{
    // The last line is ended by CR as well, so splitting leaves one empty item behind it, and text
    // without that item is rejected. Empty text splits into a single empty item and gives no
    // blocks.
    QStringList items = text.split(CR);
    if (items.isEmpty() || !items.last().isEmpty())
        return {};
    items.removeLast();
    QList<QStringList> blocks;
    qsizetype i = 0;
    while (i < items.size()) {
        if (i + lineCount > items.size())
            return {};
        blocks << items.mid(i, lineCount);
        i += lineCount;
        if (i < items.size()) {
            if (i + 3 > items.size() || !items.at(i).isEmpty() || !items.at(i + 1).isEmpty()
                || !items.at(i + 2).isEmpty())
                return {};
            i += 3;
        }
    }
    return blocks;
}

// The text of the worked example's slot, block by block.
const QStringList WorkedExample{
    "|---3-------|---X---------|", "|-------5b--|-------/12---|", "|-----------|-------------|",
    "|-----------|-------------|", "|-----------|-------------|", "|-----------|-------------|"};

RiffSlotPtr workedExampleSlot()
{
    return tablature(6, {element("Fret 3", 0, 10), fret("Fret 5", 2, 8, 2), element("Manual Bar Line", 4, 18),
                         element("Tab X Note", 6, 10), fret("Fret 12", 8, 8, 0, 0, 1)});
}

} // namespace

// Qt Test calls a slot ending in _data before the test it is named after, then runs that test once
// for each row. The class has no fields, so no state passes from one test to the next.
class AsciiTablatureTest : public QObject {
    Q_OBJECT
private slots:
    void staff_data();
    void staff();
    void repeatSigns_data();
    void repeatSigns();
    void lastSearchPosition_data();
    void lastSearchPosition();
    void blocks_data();
    void blocks();
    void blocksAtBarLines();
    void riffText();
    void exportCancelled();
    void exportWritesAndShowsFile();
    void exportThroughChosenLink();
    void exportOfRiffWithoutTablature();
    void exportToUnwritablePlace();
};

void AsciiTablatureTest::staff_data()
{
    QTest::addColumn<RiffSlotPtr>("slot");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("worked example") << workedExampleSlot() << WorkedExample;
    QTest::newRow("no elements") << tablature(6) << QStringList(6, "|------|");

    // Bar lines at both ends take the place of the frame, so column 2 sits at character 4 instead
    // of 8 and a line is 9 characters long.
    QStringList bars(5, "|-------|");
    bars << "|---5---|";
    QTest::newRow("bar lines first and last: no frame")
        << tablature(6, {element("Manual Bar Line", 0, 18), element("Fret 5", 2, 0), element("Bar Line", 4, 18)})
        << bars;

    QTest::newRow("chord shares one position")
        << tablature(6, {element("Fret 0", 0, 10), element("Fret 2", 0, 8), element("fret 2", 0, 6),
                         element("Fret 0", 2, 0)})
        << QStringList{"|---0-------|", "|---2-------|", "|---2-------|", "|-----------|", "|-----------|",
                       "|-------0---|"};

    QTest::newRow("1-character mark in the last column")
        << tablature(4, {element("Fret 7", 0, 0)})
        << QStringList{"|-------|", "|-------|", "|-------|", "|---7---|"};
    QTest::newRow("2-character mark in the last column: one longer")
        << tablature(4, {element("Fret 12", 0, 0)})
        << QStringList{"|--------|", "|--------|", "|--------|", "|---12---|"};
    QTest::newRow("3-character mark in the last column: two longer")
        << tablature(4, {fret("Fret 12", 0, 0, 0, 0, 2)})
        << QStringList{"|---------|", "|---------|", "|---------|", "|---\\12---|"};
    // The excess is added for each mark, not once for the widest: 9 characters, one more for "12"
    // and two more for "10b" give 12.
    QTest::newRow("each wide mark of a chord in the last column widens again")
        << tablature(4, {element("Fret 12", 0, 0), fret("Fret 10", 0, 2, 1)})
        << QStringList{"|" + dashes(10) + "|", "|" + dashes(10) + "|", "|---10b----|", "|---12-----|"};

    QTest::newRow("bend, vibrato, slides; a fifth character gives way")
        << tablature(4, {fret("Fret 5", 0, 6, 1, 1), fret("Fret 7", 2, 4, 0, 0, 2), fret("Fret 10", 4, 2, 3, 2, 1),
                         element("Fret 3", 6, 2), fret("Fret 12", 8, 0, 4, 0, 1)})
        << QStringList{"|---5bv" + dashes(17) + "---|", "|-------\\7" + dashes(14) + "---|",
                       "|-----------/10b3" + dashes(7) + "---|", "|---" + dashes(16) + "/12b---|"};

    // Columns 2 and 4 still count for the length, 4 + 8 + 1 + 4 = 17 characters, though their
    // elements leave no mark.
    QTest::newRow("kinds without a mark write nothing")
        << tablature(4, {element("Fret 1", 0, 0), element("Quarter Note", 2, 4), element("Fret 27", 4, 2),
                         element("Half Rest", 4, 18), element("Fret 03", 4, 4)})
        << QStringList{"|---------------|", "|---------------|", "|---------------|", "|---1-----------|"};

    // Rows 11 and 12 have no line on a six-line staff, yet their column 2 still sets the length to
    // 13. Columns off the grid do not count; otherwise column 70000 would stretch each line past
    // 140000 characters.
    QTest::newRow("elements off the grid are skipped")
        << tablature(6, {element("Fret 1", 0, 0), element("Fret 2", 2, 11), element("Fret 3", 2, 12),
                         element("Fret 4", -2, 0), element("Fret 5", 70000, 0), element("Repeat Bar Left", 99999, 18)})
        << QStringList{"|-----------|", "|-----------|", "|-----------|", "|-----------|", "|-----------|",
                       "|---1-------|"};
    QTest::newRow("fewer than two lines are drawn as two")
        << tablature(1, {element("Fret 1", 0, 0)}) << QStringList{"|-------|", "|---1---|"};
    // The mark starts at character 4 + 6 = 10 and ends at 13, one past column 4 at 12, so the
    // lines grow from 17 to 18 characters.
    QTest::newRow("mark on an odd column reaching past the end")
        << tablature(4, {element("Fret 1", 4, 0), fret("Fret 12", 3, 2, 1, 0, 1)})
        << QStringList{"|" + dashes(16) + "|", "|" + dashes(16) + "|", "|---------/12b---|", "|-----------1----|"};
}

void AsciiTablatureTest::staff()
{
    QFETCH(RiffSlotPtr, slot);
    QFETCH(QStringList, lines);
    QCOMPARE(staffLines(*slot), lines);
}

// The percent sign belongs on the middle line, (line count + 1) / 2 in whole numbers: 2 for 4
// lines, 3 for both 5 and 6, and 4 for 7.
void AsciiTablatureTest::repeatSigns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QList<int>>("marked"); // the lines holding the sign at the element's place

    QTest::newRow("repeat bar, 4 lines") << "Repeat Bar" << 4 << "%" << QList<int>{2};
    QTest::newRow("repeat bar, 5 lines") << "Repeat Bar" << 5 << "%" << QList<int>{3};
    QTest::newRow("repeat bar, 6 lines") << "Repeat Bar" << 6 << "%" << QList<int>{3};
    QTest::newRow("repeat bar, 7 lines") << "repeat bar" << 7 << "%" << QList<int>{4};
    QTest::newRow("repeat bar left") << "Repeat Bar Left" << 6 << "|" << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("repeat bar right") << "REPEAT BAR RIGHT" << 4 << "|" << QList<int>{1, 2, 3, 4};
    QTest::newRow("anything named bar line") << "Dashed Bar Line" << 4 << "|" << QList<int>{1, 2, 3, 4};
}

void AsciiTablatureTest::repeatSigns()
{
    QFETCH(QString, kind);
    QFETCH(int, lineCount);
    QFETCH(QString, sign);
    QFETCH(QList<int>, marked);
    // Frets at both ends keep the frame in place, so the sign in column 2 stands at the same
    // character for each kind tested.
    const RiffSlotPtr slot =
        tablature(lineCount, {element("Fret 1", 0, 0), element(kind, 2, 18), element("Fret 1", 4, 0)});
    const QStringList lines = CreateASCIITablatureStaff(*slot);
    QCOMPARE(lines.size(), lineCount + 1);
    QList<int> found;
    for (int i = 1; i <= lineCount; ++i) {
        const QString atColumn = lines.at(i).mid(4 + 4, 1); // after the frame, column 2
        if (atColumn == sign)
            found << i;
        else
            QCOMPARE(atColumn, QStringLiteral("-"));
    }
    QCOMPARE(found, marked);
}

// Positions count from 1 and 0 means not found, so a hit on the first character differs from no
// hit. In the first row the marks stand at 1, 5 and 9.
void AsciiTablatureTest::lastSearchPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<int>("position");

    QTest::newRow("last of several") << "|---|---|--" << "|" << 9;
    QTest::newRow("first character") << "|------" << "|" << 1;
    QTest::newRow("none") << "-------" << "|" << 0;
    QTest::newRow("empty text") << "" << "|" << 0;
    QTest::newRow("letter case ignored") << "aXbx-" << "X" << 4;
    QTest::newRow("overlapping hits") << "aaa" << "aa" << 2;
    QTest::newRow("nothing searched") << "abc" << "" << 0;
}

void AsciiTablatureTest::lastSearchPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(int, position);
    QCOMPARE(PositionOfLastSearchCharacter(text, searched), position);
}

// A staff is cut behind the last bar mark within its first 80 characters, and the rest then gets
// "|--" in front. A mark that is the very first character is not used: cutting behind it would
// take one character off and add three, without end. Such a line is cut at 80 and nothing is put
// in front of the rest.
void AsciiTablatureTest::blocks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("blocks"); // line 1 of each block

    QTest::newRow("80 characters: one block") << "|" + dashes(78) + "|" << QStringList{"|" + dashes(78) + "|"};
    QTest::newRow("81 characters: cut") << "|---" + dashes(73) + "---|" << QStringList{"|" + dashes(79), "|"};
    QTest::newRow("no bar line: every 80")
        << "|" + dashes(199) << QStringList{"|" + dashes(79), dashes(80), dashes(40)};
    // Marks stand at 1, 21, 41, 61 and so on, so the first cut is behind 61. The 100 characters
    // left become 103 with "|--", where the last mark within 80 is at 63. The 40 then left become
    // 43 and fit.
    QTest::newRow("161 characters, bar lines every 20")
        << "|" + QString("-------------------|").repeated(8)
        << QStringList{"|" + QString("-------------------|").repeated(3),
                       "|--" + QString("-------------------|").repeated(3),
                       "|--" + QString("-------------------|").repeated(2)};
    QTest::newRow("bar line as second character")
        << "-|" + dashes(98) << QStringList{"-|", "|--" + dashes(77), dashes(21)};
    QTest::newRow("bar line just inside the block")
        << "|" + dashes(77) + "|" + dashes(40) + "|" << QStringList{"|" + dashes(77) + "|", "|--" + dashes(40) + "|"};
}

void AsciiTablatureTest::blocks()
{
    QFETCH(QString, line);
    QFETCH(QStringList, blocks);

    // Two lines of one staff are always cut at the same places.
    QString second = line;
    second.replace(QLatin1Char('-'), QLatin1Char('='));
    QStringList lines{QString(), line, second};
    const QString text = DivideTablature(lines, 80, 3);
    QCOMPARE(lines, QStringList(3)); // consumed

    const QList<QStringList> found = blocksOf(text, 2);
    QCOMPARE(found.size(), blocks.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        QCOMPARE(found.at(i).at(0), blocks.at(i));
        // Only the length is compared, because the second line has "=" where the expected text has
        // dashes.
        QCOMPARE(found.at(i).at(1).size(), blocks.at(i).size());
        QVERIFY(found.at(i).at(0).size() <= 80);
    }
}

void AsciiTablatureTest::blocksAtBarLines()
{
    // A long staff of bars: every block but the last ends with a bar line, the next starts "|--".
    QList<TranscriptionObjectPtr> elements;
    for (int bar = 0; bar < 12; ++bar) {
        for (int note = 0; note < 4; ++note)
            elements << element(QStringLiteral("Fret %1").arg(bar + note), bar * 10 + note * 2, 2 * (note % 4));
        elements << element("Manual Bar Line", bar * 10 + 8, 18);
    }
    const RiffSlotPtr slot = tablature(4, elements);
    const QList<QStringList> found = blocksOf(ConvertToASCIITablature(*slot), 4);
    QVERIFY(found.size() >= 3);
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QString &line : found.at(i)) {
            QVERIFY(line.size() <= 80);
            QCOMPARE(line.size(), found.at(i).first().size());
            QVERIFY(line.endsWith(QLatin1Char('|')));
            QVERIFY(line.startsWith(i == 0 ? QLatin1String("|---") : QLatin1String("|--")));
        }
    }
}

void AsciiTablatureTest::riffText()
{
    auto standard = std::make_shared<RiffSlot>();
    standard->Type = QStringLiteral("Transcription");
    standard->TranscriptionClef = 1;
    standard->TranscriptionLineCount = 5;
    standard->TranscriptionItem << element("Quarter Note", 0, 14);
    auto note = std::make_shared<RiffSlot>();
    note->Type = QStringLiteral("Note");
    auto trebleWithSixLines = tablature(6, {element("Fret 3", 0, 10)});
    trebleWithSixLines->TranscriptionClef = 1; // a clef with six lines is tablature

    // The two tablature slots are parted by three empty lines, 80 dashes and two empty lines; the
    // first CR behind the dashes only ends their line. The five-line staff and the Note slot add
    // neither text nor a separator.
    const QList<RiffSlotPtr> riffSlots{standard, workedExampleSlot(), note, trebleWithSixLines};
    const QString expected = WorkedExample.join(CR) + CR + CR.repeated(3) + dashes(80) + CR.repeated(3)
        + QStringList{"|---3---|", "|-------|", "|-------|", "|-------|", "|-------|", "|-------|"}.join(CR) + CR;
    QCOMPARE(tablatureTextOfSlots(riffSlots), expected);
    QCOMPARE(tablatureTextOfSlots({standard, note}), QString());
    QCOMPARE(tablatureTextOfSlots({}), QString());
}

void AsciiTablatureTest::exportCancelled()
{
    SongRiff riff;
    riff.Slot << workedExampleSlot();
    FakeFileDialogs dialogs;
    FakeDesktop desktop;
    dialogs.cancel();
    // Cancelling is not an error: the result is ok and the desktop is not asked for anything.
    QVERIFY(ExportRiffTabToASCII(riff, dialogs, desktop).ok);
    QCOMPARE(dialogs.requests().size(), 1);
    const FakeFileDialogs::Shown &shown = dialogs.requests().first();
    QCOMPARE(shown.kind, FakeFileDialogs::Kind::SaveFile);
    QCOMPARE(shown.request.proposedName, QStringLiteral("My Tablature"));
    QCOMPARE(shown.request.filters.size(), 1);
    QCOMPARE(shown.request.filters.first().name, QStringLiteral("text/plain"));
    QVERIFY(shown.request.filters.first().patterns.contains(QStringLiteral("*.txt")));
    QVERIFY(desktop.requests().isEmpty());
}

void AsciiTablatureTest::exportWritesAndShowsFile()
{
    test::TempLibrary lib;
    // The file holds other text first, so comparing its whole content shows that the export
    // replaces it and does not append.
    const QString file = lib.writeFile(QStringLiteral("My Tablature.txt"), "an older file");
    SongRiff riff;
    riff.Slot << workedExampleSlot() << tablature(4);
    FakeFileDialogs dialogs;
    FakeDesktop desktop;
    dialogs.pick(file);
    QVERIFY(ExportRiffTabToASCII(riff, dialogs, desktop).ok);

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray expected = (WorkedExample.join('\n') + "\n\n\n\n" + dashes(80) + "\n\n\n"
                                 + QStringList(4, "|------|").join('\n') + "\n")
                                    .toUtf8();
    QCOMPARE(written.readAll(), expected);
    QCOMPARE(desktop.requests().size(), 1);
    QCOMPARE(desktop.requests().first().kind, FakeDesktop::Kind::RevealFile);
    QCOMPARE(desktop.requests().first().target, file);
}

void AsciiTablatureTest::exportThroughChosenLink()
{
    // The file picked in the save dialog is a link to where the user keeps the tablature: the
    // export lands there and the link stays a link.
    test::TempLibrary lib;
    const QString kept = lib.writeFile(QStringLiteral("kept/tab.txt"), "an older file");
    const QString link = lib.path(QStringLiteral("tab link.txt"));
    QVERIFY(QFile::link(kept, link));
    SongRiff riff;
    riff.Slot << workedExampleSlot();
    FakeFileDialogs dialogs;
    FakeDesktop desktop;
    dialogs.pick(link);
    QVERIFY(ExportRiffTabToASCII(riff, dialogs, desktop).ok);

    // Putting a new file at the chosen path would have turned the link into a plain file, which
    // this check would catch.
    QVERIFY(QFileInfo(link).isSymLink());
    QFile written(kept);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith(WorkedExample.first().toUtf8()));
}

void AsciiTablatureTest::exportOfRiffWithoutTablature()
{
    test::TempLibrary lib;
    const QString file = lib.path(QStringLiteral("empty.txt"));
    SongRiff riff;
    FakeFileDialogs dialogs;
    FakeDesktop desktop;
    dialogs.pick(file);
    // A riff without slots is still exported: an empty file is created and shown.
    QVERIFY(ExportRiffTabToASCII(riff, dialogs, desktop).ok);
    QVERIFY(QFile::exists(file));
    QCOMPARE(QFileInfo(file).size(), 0);
    QCOMPARE(desktop.requests().size(), 1);
}

void AsciiTablatureTest::exportToUnwritablePlace()
{
    test::TempLibrary lib;
    SongRiff riff;
    riff.Slot << workedExampleSlot();
    FakeFileDialogs dialogs;
    FakeDesktop desktop;
    // The parent folder is missing. The export has to report an error text, show nothing and leave
    // the folder uncreated.
    dialogs.pick(lib.path(QStringLiteral("no such folder/tab.txt")));
    const FileResult result = ExportRiffTabToASCII(riff, dialogs, desktop);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(desktop.requests().isEmpty());
    QVERIFY(!QFileInfo::exists(lib.path(QStringLiteral("no such folder"))));
}

LUMICORD_TEST_MAIN_CORE(AsciiTablatureTest)
#include "tst_ascii_tab.moc"
