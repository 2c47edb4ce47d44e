// Note files: a note is written only when that cannot lose what its file held, the RTF is written
// before an older plain-text file goes, and a failed write removes nothing.

#include "TestMain.h"

#include "slots/NoteFile.h"
#include "slots/RichTextRtf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace lumicord;

namespace {

// A failed check in here leaves only this helper, so the calling test records the failure and
// still runs on. The file is closed as `f` goes out of scope, so the bytes are on hand for
// whatever reads the path next.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives the same empty result for a file that cannot be opened as for an empty one, so compare
// against non-empty bytes when the file's survival matters.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test calls each private slot as a test and runs it once per row of the `_data` slot that
// shares its name. Tests that touch files make their own temporary folder, so note numbers can
// repeat between them.
class TestNoteFile : public QObject
{
    Q_OBJECT

private slots:
    void needsWriting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("expected");
        // A file holding more than the reader keeps (a table, an unknown group, a damaged end).
        const QByteArray rich = "{\\rtf1\\ansi{\\*\\foreign data}\\trowd\\cellx1000 a\\cell\\row \\b bold}";
        // Writing this note back unchanged would drop the parts the reader does not keep, so only
        // typing justifies it.
        QTest::newRow("rtf only shown") << "1-Note.rtf" << rich << false << false;
        QTest::newRow("rtf typed into") << "1-Note.rtf" << rich << true << true;
        QTest::newRow("damaged rtf only shown") << "1-Note.rtf" << QByteArray("{\\rtf1 cut {\\b sho") << false << false;
        // Plain text is due for writing even when untouched, because the write is what turns it
        // into RTF.
        QTest::newRow("txt only shown is replaced") << "1-Note.txt" << QByteArray("plain") << false << true;
        QTest::newRow("txt typed into") << "1-Note.txt" << QByteArray("plain") << true << true;
        // The empty name is a marker for the test body, which then puts a folder at the note's
        // path.
        QTest::newRow("unreadable only shown") << "" << QByteArray() << false << false;
        QTest::newRow("unreadable typed into") << "" << QByteArray() << true << true;
    }
    void needsWriting()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, typed);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        QString file = dir.filePath(name);
        if (name.isEmpty()) {
            file = dir.filePath("1-Note.rtf");
            // Opening a folder as a file fails whatever the user's permissions, which makes the
            // read fail dependably.
            QVERIFY(QDir().mkdir(file)); // a folder where the file should be
        } else {
            put(file, bytes);
        }
        QTextDocument doc;
        const NoteFileState state = readNoteFile(file, doc);
        QCOMPARE(state.unreadable, name.isEmpty());
        // Typing has to come after the read, so that the state describes the document as loaded
        // and the insertion counts as a change to it.
        if (typed)
            QTextCursor(&doc).insertText("x");
        QCOMPARE(noteNeedsWriting(doc, state), expected);
    }

    // A note beyond what is shown (a pasted document of endless paragraphs or cells, a hostile
    // file) says so in its field with its size and is never written over, typed into or not.
    void tooLargeNoteIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<bool>("typed");
        QTest::newRow("paragraphs") << QByteArray("a\\par ") << false;
        QTest::newRow("paragraphs typed into") << QByteArray("a\\par ") << true;
        QTest::newRow("cells without rows") << QByteArray("\\intbl a\\cell ") << false;
    }
    void tooLargeNoteIsNeverWritten()
    {
        QFETCH(QByteArray, unit);
        QFETCH(bool, typed);
        // One unit past the reader's default limit, taken from `RtfLimits` so the test still
        // overshoots if that limit changes.
        const QByteArray rtf = "{\\rtf1 " + unit.repeated(RtfLimits{}.maxBlocks + 1) + "}";
        QTemporaryDir dir;
        const QString file = dir.filePath("1-Note.rtf");
        put(file, rtf);
        QTextDocument doc;
        const NoteFileState state = readNoteFile(file, doc);
        QVERIFY(state.tooLarge);
        QCOMPARE(state.messages.size(), 1);
        QVERIFY2(state.messages.first().contains(rtfSizeText(rtf.size())), qPrintable(state.messages.first()));
        // The field holds the message in place of the note, so saving this document would replace
        // the whole note with that one line.
        QCOMPARE(doc.toPlainText(), state.messages.first());
        if (typed)
            QTextCursor(&doc).insertText("x");
        QVERIFY(!noteNeedsWriting(doc, state));
        QCOMPARE(contents(file), rtf);
    }

    void newNoteNeedsWriting()
    {
        QTextDocument doc;
        // A default state stands for a note with no file behind it, which is due for writing even
        // while empty.
        QVERIFY(noteNeedsWriting(doc, NoteFileState{}));
    }

    void plainTextIsReadOnceAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\nline") << QString::fromUtf8("caf\u00e9\nline");
        // The byte 8e cannot stand alone in UTF-8, so the text has to be taken as Mac Roman, where
        // it is é. The lone carriage return must become a line feed.
        QTest::newRow("mac roman, classic line ends") << QByteArray("caf\x8e\rline") << QString::fromUtf8("caf\u00e9\nline");
        QTest::newRow("windows line ends") << QByteArray("a\r\nb") << "a\nb";
        QTest::newRow("empty") << QByteArray() << QString();
        // 20 bytes repeated 20000 times, less the last line feed, gives 399,999 bytes.
        const QByteArray longNote = QByteArray("line of a long note\n").repeated(20000).chopped(1);
        QTest::newRow("longer than one read") << longNote << QString::fromLatin1(longNote);
    }
    void plainTextIsReadOnceAndReplaced()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        put(dir.filePath("2-Note.txt"), bytes);
        QTextDocument doc;
        const NoteFileState state = readNoteFile(dir.filePath("2-Note.txt"), doc);
        QCOMPARE(doc.toPlainText(), text);
        QVERIFY(state.plainText);
        QVERIFY(writeNoteFile(dir.path(), 2, doc).ok);
        // Listing the folder checks both halves at once: the RTF exists and the text file is gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"2-Note.rtf"});
        QTextDocument back;
        QVERIFY(readNoteFile(dir.filePath("2-Note.rtf"), back).messages.isEmpty());
        QCOMPARE(back.toPlainText(), text);
    }

    void failedWriteRemovesNothing()
    {
        QTemporaryDir dir;
        put(dir.filePath("1-Note.txt"), "keep me");
        // A folder in the RTF's place makes the write fail, and the older text must then still be
        // there.
        QVERIFY(QDir().mkdir(dir.filePath("1-Note.rtf")));
        QTextDocument doc;
        doc.setPlainText("new");
        QVERIFY(!writeNoteFile(dir.path(), 1, doc).ok);
        QCOMPARE(contents(dir.filePath("1-Note.txt")), QByteArray("keep me"));

        // A link in the riff folder is never written through.
        put(dir.filePath("outside"), "mine");
        QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("3-Note.rtf")));
        QVERIFY(!writeNoteFile(dir.path(), 3, doc).ok);
        QCOMPARE(contents(dir.filePath("outside")), QByteArray("mine"));
    }

    void writtenNoteReadsBackTheSame()
    {
        QTemporaryDir dir;
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText("first ", bold);
        // With no format given, the text takes that of the character before the cursor, so this
        // run is bold too. The note sign lies outside Latin-1, so it tests more than single-byte
        // escapes.
        c.insertText(QString::fromUtf8("\u00e9t\u00e9 \u266b"));
        QVERIFY(writeNoteFile(dir.path(), 4, doc).ok);
        QTextDocument back;
        const NoteFileState state = readNoteFile(dir.filePath("4-Note.rtf"), back);
        QCOMPARE(back.toPlainText(), doc.toPlainText());
        QVERIFY(!noteNeedsWriting(back, state));
        // Plain text says nothing of bold, so the formatting is checked by writing the document
        // that was read and comparing it with the file byte for byte.
        QCOMPARE(writeRtf(back), contents(dir.filePath("4-Note.rtf")));
    }
};

// `Q_OBJECT` in a source file needs its generated moc code included after the class, as done
// below.
LUMICORD_TEST_MAIN_GUI(TestNoteFile)
#include "tst_note_file.moc"
