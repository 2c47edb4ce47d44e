// The slots of the riff page on a main window with fake ports: opening a riff folder, note fields,
// saving only what changed, adding, removing and moving slots, with the folder's listing checked
// before and after.

#include "../shell/ShellFixture.h"

#include "library/AliasFile.h"
#include "library/RiffSlot.h"
#include "library/SongRiff.h"
#include "media/MoviePlayer.h"
#include "riffpage/RiffHeaderPainter.h"
#include "riffpage/RiffPageController.h"
#include "riffpage/SlotListPainter.h"
#include "shell/Canvas.h"
#include "shell/SlotControls.h"
#include "slots/ExpandingFTC.h"
#include "slots/RichTextRtf.h"
#include "slots/SlotCanvasButton.h"
#include "slots/SlotsController.h"
#include "transcription/model/TranscriptionFile.h"

#include "TestEnvironment.h"
#include "TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextDocument>
#include <QTextEdit>

using namespace lumicord;

namespace {

// An RTF note as a word processor writes it, with an information group this program's writer
// leaves out: rewriting it would change its bytes.
QByteArray wordProcessorNote(const QByteArray &text)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}{\\info{\\author Someone}}\n\\f0\\fs24 " + text
        + "\\par\n}";
}

QByteArray transcriptionFile(int key)
{
    RiffSlot slot;
    slot.TranscriptionLineCount = 5;
    slot.TranscriptionClef = 1;
    slot.TranscriptionKey = key;
    slot.TranscriptionTimeSignatureUpper = 4;
    slot.TranscriptionTimeSignatureLower = 4;
    return transcriptionXml(slot);
}

struct Fixture : test::ShellFixture {
    Fixture()
    {
        addRiffPagePictures(pictures);
        state().ApplicationDocumentsFolder = lib.root();
        w().slotControls().CloseControlArraysOnStartup();
        w().show();
        const QSize frameExtra = w().size() - w().centralWidget()->size();
        w().resize(QSize(1242, 843) + frameExtra);
        folder = lib.makeFolder(QStringLiteral("3-RIFFS - ALL/1-Riff"));
    }

    Window1State &state() { return w().state(); }
    SlotsController &page() { return w().riffSlots(); }
    SlotControls &controls() { return w().slotControls(); }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/") + name, bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QStringList listing() const { return FileItems::entryNames(folder); }

    /// Shows the riff folder on the page as a selection in the library list does.
    SongRiff &open()
    {
        page().SaveSongRiffSlots();
        page().DeleteRiffControls();
        auto riff = std::make_shared<SongRiff>();
        riff->SongRiffFolder = folder;
        state().SelectedSongRiff = riff;
        page().OpenSlotContents(*riff);
        QCoreApplication::processEvents();
        return *riff;
    }
    SongRiff &riff() { return *state().SelectedSongRiff; }
    QStringList types() const
    {
        QStringList all;
        for (const RiffSlotPtr &slot : window->state().SelectedSongRiff->Slot)
            all << slot->Type;
        return all;
    }
    QStringList slotFiles() const
    {
        QStringList all;
        for (const RiffSlotPtr &slot : window->state().SelectedSongRiff->Slot)
            all << slot->SlotFile.section(QLatin1Char('/'), -1);
        return all;
    }
    void type(int index, const QString &text)
    {
        ExpandingFTC *field = controls().SlotTextField(index);
        // At the end of the first paragraph, where the fixtures' one line of text ends.
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(text);
    }
    QString noteText(int index) { return controls().SlotTextField(index)->toPlainText().trimmed(); }
    /// Whether slot i's up and down arrows are enabled, as "ud" letters ("-" for disabled).
    QString arrows()
    {
        QString all;
        for (int i = 0; i < riff().Slot.size(); ++i) {
            all += controls().SlotMoveUpButton(i)->Enabled() ? QLatin1Char('u') : QLatin1Char('-');
            all += controls().SlotMoveDownButton(i)->Enabled() ? QLatin1Char('d') : QLatin1Char('-');
            all += QLatin1Char(' ');
        }
        return all.trimmed();
    }

    test::TempLibrary lib;
    QString folder;
};

} // namespace

class SlotsPageTest : public QObject {
    Q_OBJECT
private slots:
    void openEveryKind();
    void noteHeight_data();
    void noteHeight();
    void noteField();
    void pastedLibreOfficeListsReadAsPasted();
    void longPasteBringsItsEndIntoView();
    void savingWritesOnlyChangedNotes();
    void plainNoteBesideRtfNote();
    void newNoteIsWrittenAtOnce();
    void removeMiddleSlot();
    void removalCancelledOrRefused();
    void moveSlot();
    void folderSkippingNumbers();
    void closingThePage();
};

void SlotsPageTest::openEveryKind()
{
    Fixture f;
    f.write(QStringLiteral("info.txt"), "Keywords\tblues\n");
    f.write(QStringLiteral("1-Note.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 Hello {\\b bold}\\par}");
    f.write(QStringLiteral("2-Audio.aif"), "not really a sound");
    f.write(QStringLiteral("3-Movie.mov"), "not really a movie");
    f.write(QStringLiteral("4-Transcription.tab"), transcriptionFile(3));
    f.write(QStringLiteral("5-Old.txt"), "Plain {\\b old} text");
    f.write(QStringLiteral("6-Video.mpg"), "mpeg");
    f.write(QStringLiteral(".7-Hidden.rtf"), "{\\rtf1 hidden}");
    f.write(QStringLiteral("8-Picture.png"), "png");
    f.write(QStringLiteral("10-Take.wav"), "wav");
    f.write(QStringLiteral("9-Gone.aif.lnk"),
            aliasFileContents({QString(), f.lib.path(QStringLiteral("outside/Gone.aif")), 1, 1,
                               QStringLiteral("Gone.aif")}));
    SongRiff &riff = f.open();

    QCOMPARE(f.types(), (QStringList{"Note", "Audio", "Video", "Transcription", "Note", "Video", "Audio"}));
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Audio.aif", "3-Movie.mov", "4-Transcription.tab",
                                         "5-Old.txt", "6-Video.mpg", "10-Take.wav"}));
    QList<int> heights;
    for (const RiffSlotPtr &slot : riff.Slot)
        heights << slot->Height;
    // A transcription starts at 160 and is as high as its staff lines once painted.
    QVERIFY(heights.at(3) >= 160);
    heights[3] = 160;
    QCOMPARE(heights, (QList<int>{118, 44, 530, 160, 118, 530, 44}));
    for (const RiffSlotPtr &slot : riff.Slot)
        QCOMPARE(slot->RiffFile, f.folder);
    QCOMPARE(riff.Slot.at(3)->TranscriptionKey, 3);
    QCOMPARE(riff.Slot.at(0)->textFieldRTF, QStringLiteral("No Initial Data"));

    // One member of every array per slot, each knowing its slot.
    QCOMPARE(f.controls().slotCount(), 7);
    QCOMPARE(f.noteText(0), QStringLiteral("Hello bold"));
    QTextCursor bold(f.controls().SlotTextField(0)->document());
    bold.setPosition(8);
    QVERIFY(bold.charFormat().font().bold());
    // The note below the first screen is read only when it scrolls into view.
    QVERIFY(f.page().isNotePending(4));
    QVERIFY(f.noteText(4).isEmpty());
    // Each player holds its slot's file, as far as the player takes it.
    for (const auto &[index, name] : {std::pair{1, "2-Audio.aif"}, std::pair{2, "3-Movie.mov"}}) {
        MoviePlayer probe;
        const QString expected = probe.setMovieFile(f.file(QLatin1String(name))) ? probe.movieFile() : QString();
        QCOMPARE(f.controls().SlotAudioPlayer(index)->movieFile(), expected);
    }
    QCOMPARE(f.arrows(), QStringLiteral("-d ud ud ud ud ud u-"));
    QVERIFY(f.state().PrintMenuState);
    // Opening starts from bank 0; each transcription read makes bank 1 the active one.
    QCOMPARE(f.state().ActiveTranscriptionPalletNumber, 1);
    // Opening is no edit: nothing was written, and nothing asked.
    QCOMPARE(f.read(QStringLiteral("5-Old.txt")), QByteArray("Plain {\\b old} text"));
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());

    // The note field is laid out over its band and shows.
    f.w().riffPage().LayoutSlotControls();
    ExpandingFTC *field = f.controls().SlotTextField(0);
    QVERIFY(field->isVisible());
    QCOMPARE(field->geometry(), QRect(40, 40, f.w().controls().SlotList->width() - 80, 38));
    // Every slot's arrows stand at its band's right edge, a transcription's too, placed by the
    // layout pass (never by a paint).
    const int W = f.w().controls().SlotList->width();
    QCOMPARE(f.controls().SlotMoveUpButton(3)->pos(), QPoint(W - 18, 118 + 44 + 530 + 4));
    QCOMPARE(f.controls().SlotMoveDownButton(3)->pos(), QPoint(W - 18, 118 + 44 + 530 + riff.Slot.at(3)->Height - 14));
    QCOMPARE(f.controls().SlotMoveUpButton(1)->pos(), QPoint(W - 18, 118 + 4));

    // The field is transparent: the page paints the whole paper below it, its middle too, so
    // nothing that stood there before shows through.
    QImage page(f.w().controls().SlotList->width(), 400, QImage::Format_RGB32);
    page.fill(Qt::red);
    {
        QPainter g(&page);
        SlotListPainter::paintNoteSlot(g, 0, 400, page.width());
    }
    const QRect paper(40, 40, page.width() - 80, 400 - 80);
    for (const QPoint &p : {paper.center(), paper.topLeft() + QPoint(30, 30), paper.bottomRight() - QPoint(30, 30)})
        QCOMPARE(QColor(page.pixel(p)), QColor(Qt::white));

    // Scrolled into view, the waiting note is read; a ".txt" note is plain text even when it
    // looks like RTF.
    f.w().riffPage().ScrollToBottomOfRiff();
    QVERIFY(!f.page().isNotePending(4));
    QCOMPARE(f.noteText(4), QStringLiteral("Plain {\\b old} text"));
    QCOMPARE(riff.Slot.at(4)->Height, 118);
}

void SlotsPageTest::noteHeight_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("one short line") << QByteArray("{\\rtf1 Hello\\par}") << true;
    QTest::newRow("empty note") << QByteArray("{\\rtf1 }") << true;
    QByteArray page = "{\\rtf1 ";
    for (int line = 0; line < 60; ++line)
        page += "A line of a note that fills a page\\par ";
    QTest::newRow("a page") << page + "}" << false;
}

void SlotsPageTest::noteHeight()
{
    QFETCH(QByteArray, note);
    QFETCH(bool, oneLine);
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), note);
    f.write(QStringLiteral("2-Note.rtf"), "{\\rtf1 A second note\\par}");
    SongRiff &riff = f.open();
    QTextDocument *document = f.controls().SlotTextField(0)->document();
    QCOMPARE(document->textWidth(), f.w().controls().SlotList->width() - 80.0);
    if (oneLine) {
        QCOMPARE(riff.Slot.at(0)->Height, 118);
    } else {
        QVERIFY(document->size().height() > f.w().controls().SlotList->height());
        QCOMPARE(riff.Slot.at(0)->Height, int(document->size().height()) + 80);
    }
    // A note added (as an import does) is read at once, wherever it lies; below the visible
    // part its field has never been shown.
    f.write(QStringLiteral("3-Note.rtf"), "{\\rtf1 A third note\\par}");
    f.page().AddNoteSlotToSongRiff(riff, f.file(QStringLiteral("3-Note.rtf")));
    QVERIFY(!f.page().isNotePending(2));
    QCOMPARE(riff.Slot.at(2)->Height, 118);

    // Typing fits the band again once the page's resize pass has run.
    f.type(0, QStringLiteral("\nmore\nand more"));
    QTRY_COMPARE(riff.Slot.at(0)->Height, std::max(38, int(document->size().height())) + 80);
    QVERIFY(riff.Slot.at(0)->Height > 118);
    // The other note keeps its height, also when it lies below the page's visible part, and
    // saving leaves it as it was.
    QCOMPARE(riff.Slot.at(1)->Height, 118);
    f.page().SaveSongRiffSlots();
    QCOMPARE(f.read(QStringLiteral("2-Note.rtf")), QByteArray("{\\rtf1 A second note\\par}"));
    QCOMPARE(f.page().isNotePending(1), !oneLine);
    QCOMPARE(riff.Slot.at(2)->Height, 118);
}

void SlotsPageTest::noteField()
{
    test::forgetPreferences();
    Preferences::Prefs().Set(QStringLiteral("DefaultNoteFontSize"), QStringLiteral("18"));
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), "{\\rtf1 x\\par}");
    f.open();
    ExpandingFTC *field = f.controls().SlotTextField(0);
    QCOMPARE(field->document()->defaultFont().pixelSize(), 18);
    QCOMPARE(field->document()->defaultFont().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(field->tabChangesFocus());
    QCOMPARE(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(field->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(field->palette().color(QPalette::Base).alpha(), 0);
    QVERIFY(!field->viewport()->autoFillBackground());
    QVERIFY(!field->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(f.page().SlotTextField_DefaultParagraphStyle(0).has_value());

    Preferences::Prefs().Set(QStringLiteral("DefaultNoteFontSize"), QString());
    f.page().CreateNoteSlot();
    QCOMPARE(f.controls().SlotTextField(1)->document()->defaultFont().pixelSize(), 24);
    QVERIFY(!f.page().SlotTextField_DefaultParagraphStyle(1).has_value());

    // At least 128 steps can be undone.
    QTextCursor steps(f.controls().SlotTextField(1)->document());
    for (int i = 0; i < 130; ++i) {
        steps.beginEditBlock();
        steps.insertText(QStringLiteral("x"));
        steps.endEditBlock();
    }
    QVERIFY(f.controls().SlotTextField(1)->document()->availableUndoSteps() >= 128);
    for (int i = 0; i < 128; ++i)
        f.controls().SlotTextField(1)->undo();
    QCOMPARE(f.noteText(1), QStringLiteral("xx"));
    f.controls().SlotTextField(1)->clear();

    // Typing counts as a change once; the same text again does not start the re-fit.
    f.type(1, QStringLiteral("abc"));
    const QString rtf = f.riff().Slot.at(1)->textFieldRTF;
    QVERIFY(rtf.contains(QStringLiteral("abc")));
    QCOMPARE(f.state().SlotNumberBeingEdited, 1);
    test::forgetPreferences();
}

// How much of a note field's picture is dark: text is a little, text under black bars much.
double darkShare(QWidget *field)
{
    QImage picture(field->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    field->render(&picture);
    qint64 dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 96;
    return double(dark) / (double(picture.width()) * picture.height());
}

// Lists copied from LibreOffice Writer (its clipboard's HTML gives every run a transparent
// background) pasted into a note: saved, and read again on coming back to the riff, the note
// reads and looks as it was pasted.
void SlotsPageTest::pastedLibreOfficeListsReadAsPasted()
{
    QFile source(QStringLiteral(RTF_FIXTURES "/source/libreoffice-clipboard.html"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(source.readAll());
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("Replaced"));
    f.open();
    ExpandingFTC *field = f.controls().SlotTextField(0);
    auto *copied = new QMimeData;
    copied->setHtml(html);
    copied->setText(QStringLiteral("plain words"));
    QGuiApplication::clipboard()->setMimeData(copied);
    if (!QGuiApplication::clipboard()->mimeData() || !QGuiApplication::clipboard()->mimeData()->hasHtml())
        QSKIP("this platform has no clipboard");
    field->selectAll();
    field->paste();
    const QString pasted = field->toPlainText();
    QVERIFY2(pasted.startsWith(QString::fromUtf8("Chords to learn: \u00bd, \u266f \u266d \u266e, em")), qPrintable(pasted));
    const auto lists = [&] {
        QStringList shapes;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
            shapes << (block.textList() ? QString::number(block.textList()->format().style()) + QLatin1Char(' ')
                                              + QString::number(block.textList()->itemNumber(block))
                                        : QStringLiteral("-"));
        return shapes;
    };
    const QStringList pastedLists = lists();
    QCOMPARE(pastedLists.count(QStringLiteral("-")), 1);
    QCOMPARE(pastedLists.size(), 7);
    const double pastedDark = darkShare(field);

    // Another riff and back: the note is saved and read again.
    f.open();
    field = f.controls().SlotTextField(0);
    // Only the one run marked yellow has a background.
    QCOMPARE(f.read(QStringLiteral("1-Note.rtf")).count("\\highlight"), 1);
    QCOMPARE(field->toPlainText(), pasted);
    QCOMPARE(lists(), pastedLists);
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                QCOMPARE(format.background().color(), QColor(255, 255, 0)); // the one marked run
        }
    const double readDark = darkShare(field);
    QVERIFY2(readDark < 0.25 && readDark < pastedDark * 1.5,
             qPrintable(QStringLiteral("dark %1 after reading, %2 as pasted").arg(readDark).arg(pastedDark)));
}

// A paste longer than the screen leaves the caret at its end, and the page scrolls to show it.
void SlotsPageTest::longPasteBringsItsEndIntoView()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("Short"));
    f.open();
    ExpandingFTC *field = f.controls().SlotTextField(0);
    f.w().activateWindow();
    field->setFocus();
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }, 2000))
        QSKIP("this platform gives no window the keyboard focus");
    QString html;
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>Practice line %1</p>").arg(i);
    auto *copied = new QMimeData;
    copied->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(copied);
    if (!QGuiApplication::clipboard()->mimeData() || !QGuiApplication::clipboard()->mimeData()->hasHtml())
        QSKIP("this platform has no clipboard");
    field->moveCursor(QTextCursor::End);
    field->paste();
    f.w().riffPage().ResizeEditFieldTimer_Action();
    const QWidget *page = f.w().controls().SlotList;
    const QRect caret = field->cursorRect().translated(field->viewport()->mapTo(page, QPoint()));
    QVERIFY(f.w().controls().ScrollBar1->value() > 0);
    QVERIFY2(caret.top() >= 0 && caret.bottom() < page->height(),
             qPrintable(QStringLiteral("caret at %1..%2 of %3").arg(caret.top()).arg(caret.bottom()).arg(page->height())));
}

void SlotsPageTest::savingWritesOnlyChangedNotes()
{
    Fixture f;
    const QByteArray first = wordProcessorNote("First note");
    const QByteArray second = wordProcessorNote("Second note");
    f.write(QStringLiteral("1-Note.rtf"), first);
    f.write(QStringLiteral("2-Note.rtf"), second);
    f.write(QStringLiteral("3-Note.txt"), "Plain caf\xc3\xa9");
    f.write(QStringLiteral("4-Note.rtf"), "{\\rtf1 damaged {\\b never closed");
    f.open();
    QCOMPARE(f.fakes.messageDialog.requests().size(), 1); // the damaged note is told once
    QVERIFY(f.fakes.messageDialog.requests().first().message.contains(QStringLiteral("4-Note.rtf")));

    f.type(0, QStringLiteral(" typed"));
    f.page().SaveSongRiffSlots();

    // The note typed into is written; the one only shown keeps its bytes; the plain-text note is
    // replaced by an RTF file with its text; the damaged one is left as it was.
    const auto reread = readRtf(f.read(QStringLiteral("1-Note.rtf")));
    QCOMPARE(reread.document->toPlainText().trimmed(), QStringLiteral("First note typed"));
    QCOMPARE(f.read(QStringLiteral("2-Note.rtf")), second);
    QCOMPARE(readRtf(f.read(QStringLiteral("3-Note.rtf"))).document->toPlainText().trimmed(), QStringLiteral("Plain café"));
    QCOMPARE(f.read(QStringLiteral("4-Note.rtf")), QByteArray("{\\rtf1 damaged {\\b never closed"));
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "2-Note.rtf", "3-Note.rtf", "4-Note.rtf"}));
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Note.rtf", "3-Note.rtf", "4-Note.rtf"}));

    // Saving again writes nothing new: the first note is unchanged since it was written.
    QVERIFY(QFile::remove(f.file(QStringLiteral("1-Note.rtf"))));
    f.page().SaveSongRiffSlots();
    QVERIFY(!FileItems::exists(f.file(QStringLiteral("1-Note.rtf"))));

    // Showing another riff saves the typing first.
    f.type(1, QStringLiteral(" too"));
    f.open();
    QCOMPARE(readRtf(f.read(QStringLiteral("2-Note.rtf"))).document->toPlainText().trimmed(), QStringLiteral("Second note too"));
    QCOMPARE(f.noteText(0), QStringLiteral("Second note too"));
}

void SlotsPageTest::plainNoteBesideRtfNote()
{
    // "2-Note.txt" beside "2-Note.rtf": both are notes. Replacing the plain text by RTF must not
    // write over the other note; it takes the next free number instead.
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("one"));
    f.write(QStringLiteral("2-Note.rtf"), wordProcessorNote("two as RTF"));
    f.write(QStringLiteral("2-Note.txt"), "two as text");
    f.write(QStringLiteral("3-Audio.aif"), "a");
    f.open();
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Note.rtf", "2-Note.txt", "3-Audio.aif"}));
    f.type(1, QStringLiteral(" typed"));
    f.page().SaveSongRiffSlots();
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "2-Note.rtf", "3-Audio.aif", "4-Note.rtf"}));
    QCOMPARE(readRtf(f.read(QStringLiteral("2-Note.rtf"))).document->toPlainText().trimmed(),
             QStringLiteral("two as RTF typed"));
    QCOMPARE(readRtf(f.read(QStringLiteral("4-Note.rtf"))).document->toPlainText().trimmed(),
             QStringLiteral("two as text"));
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Note.rtf", "4-Note.rtf", "3-Audio.aif"}));
}

void SlotsPageTest::newNoteIsWrittenAtOnce()
{
    Fixture f;
    f.write(QStringLiteral("1-Audio.aif"), "a");
    f.write(QStringLiteral("2-Transcription.tab"), transcriptionFile(1));
    f.open();
    QVERIFY(!f.state().PrintMenuState || f.types().contains(QStringLiteral("Transcription")));
    f.page().CreateNoteSlot();
    QCOMPARE(f.types(), (QStringList{"Audio", "Transcription", "Note"}));
    QCOMPARE(f.listing(), (QStringList{"1-Audio.aif", "2-Transcription.tab", "3-Note.rtf"}));
    QCOMPARE(f.slotFiles().last(), QStringLiteral("3-Note.rtf"));
    QCOMPARE(readRtf(f.read(QStringLiteral("3-Note.rtf"))).document->toPlainText(), QString());
    QCOMPARE(f.riff().Slot.last()->Height, 118);
    QCOMPARE(f.arrows(), QStringLiteral("-d ud u-"));
    QVERIFY(f.state().PrintMenuState);
    QCOMPARE(f.controls().slotCount(), 3);

    // The toolbar's button does the same.
    f.page().AddNoteButton_Action();
    QVERIFY(FileItems::exists(f.file(QStringLiteral("4-Note.rtf"))));
}

void SlotsPageTest::removeMiddleSlot()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("one"));
    f.write(QStringLiteral("2-Audio.aif"), "a");
    f.write(QStringLiteral("3-Transcription.tab"), transcriptionFile(5));
    f.write(QStringLiteral("info.txt"), "");
    f.open();
    SlotCanvasButton *lastUp = f.controls().SlotMoveUpButton(2);

    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(1);
    const MessageDialogRequest &asked = f.fakes.messageDialog.requests().last();
    QCOMPARE(asked.message, QStringLiteral("The audio recording will be deleted."));
    QCOMPARE(asked.actionCaption, QStringLiteral("Delete"));
    QCOMPARE(asked.icon, MessageIcon::Caution);
    QVERIFY(asked.cancelVisible && !asked.alternateVisible && asked.explanation.isEmpty());

    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "2-Transcription.tab", "info.txt"}));
    QCOMPARE(f.types(), (QStringList{"Note", "Transcription"}));
    // The transcription's record follows its file, and its controls are now number 1.
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Transcription.tab"}));
    QCOMPARE(f.controls().slotCount(), 2);
    QCOMPARE(f.controls().SlotMoveUpButton(1), lastUp);
    QCOMPARE(f.controls().SlotMoveUpButton(2), nullptr);
    QCOMPARE(f.arrows(), QStringLiteral("-d u-"));
    // Saving writes the transcription to its file under its new number, and no other.
    f.riff().Slot.at(1)->TranscriptionKey = 9;
    f.page().SaveSongRiffSlots();
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "2-Transcription.tab", "info.txt"}));
    QCOMPARE(f.read(QStringLiteral("2-Transcription.tab")), transcriptionFile(9));
    QCOMPARE(f.read(QStringLiteral("1-Note.rtf")), wordProcessorNote("one"));

    // Removing the last printable slots leaves nothing to print.
    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(0);
    QCOMPARE(f.arrows(), QStringLiteral("--")); // a single slot moves nowhere
    QVERIFY(f.state().PrintMenuState);
    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(0);
    QCOMPARE(f.listing(), QStringList{"info.txt"});
    QVERIFY(!f.state().PrintMenuState);
    QCOMPARE(f.controls().slotCount(), 0);
}

void SlotsPageTest::removalCancelledOrRefused()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), "{\\rtf1 one\\par}");
    f.write(QStringLiteral("2-Note.rtf"), "{\\rtf1 two\\par}");
    f.write(QStringLiteral("3-Movie.mov"), "m");
    f.lib.writeFile(QStringLiteral("3-RIFFS - ALL/1-Riff/2-Stuff/kept.txt"), "kept");
    f.open();
    const QStringList before = f.listing();

    f.fakes.messageDialog.press(MessageButton::Cancel);
    f.page().SlotRemoveButton_Action(0);
    QCOMPARE(f.listing(), before);
    QCOMPARE(f.types().size(), 3);

    // The number 2 holds a folder that is not empty: nothing is deleted from inside it, and the
    // slot stays, with a message saying so.
    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(1);
    QCOMPARE(f.types().size(), 3);
    QCOMPARE(f.noteText(1), QStringLiteral("two"));
    QVERIFY(FileItems::exists(f.lib.path(QStringLiteral("3-RIFFS - ALL/1-Riff/2-Stuff/kept.txt"))));
    QVERIFY(f.fakes.messageDialog.requests().last().message.contains(QStringLiteral("could not be removed")));
    QCOMPARE(f.controls().slotCount(), 3);

    // A riff whose folder went behind the program's back keeps its slot.
    QVERIFY(QDir(f.folder).removeRecursively());
    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(2);
    QCOMPARE(f.types().size(), 3);
}

void SlotsPageTest::moveSlot()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("first"));
    f.write(QStringLiteral("2-Audio.aif"), "a");
    f.write(QStringLiteral("3-Transcription.tab"), transcriptionFile(4));
    f.open();
    const SongRiff *before = f.state().SelectedSongRiff.get();
    f.w().controls().ScrollBar1->setValue(0);

    f.page().SlotMoveUpButton_Action(2);
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "2-Transcription.tab", "3-Audio.aif"}));
    QCOMPARE(f.types(), (QStringList{"Note", "Transcription", "Audio"}));
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "2-Transcription.tab", "3-Audio.aif"}));
    QVERIFY(f.state().SelectedSongRiff.get() != before); // the page was read again from the folder
    QCOMPARE(f.riff().Slot.at(1)->TranscriptionKey, 4);
    QCOMPARE(f.arrows(), QStringLiteral("-d ud u-"));

    // Text typed just before the click goes with the note.
    f.type(0, QStringLiteral(" typed"));
    f.page().SlotMoveDownButton_Action(0);
    QCOMPARE(f.listing(), (QStringList{"1-Transcription.tab", "2-Note.rtf", "3-Audio.aif"}));
    QCOMPARE(f.types(), (QStringList{"Transcription", "Note", "Audio"}));
    QCOMPARE(f.noteText(1), QStringLiteral("first typed"));

    // The first slot up and the last down only save.
    f.page().MoveSlotUp(0);
    f.page().MoveSlotDown(2);
    QCOMPARE(f.listing(), (QStringList{"1-Transcription.tab", "2-Note.rtf", "3-Audio.aif"}));
    QVERIFY(f.fakes.messageDialog.requests().isEmpty());
}

void SlotsPageTest::folderSkippingNumbers()
{
    // A folder changed outside the program: its slot files skip numbers. Every operation acts on
    // the number a slot's own file carries, never on its index plus 1.
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), wordProcessorNote("one"));
    f.write(QStringLiteral("3-Audio.aif"), "a");
    f.write(QStringLiteral("5-Transcription.tab"), transcriptionFile(2));
    f.write(QStringLiteral("6-Note.rtf"), wordProcessorNote("six"));
    f.open();
    QCOMPARE(f.types(), (QStringList{"Note", "Audio", "Transcription", "Note"}));

    f.type(3, QStringLiteral(" typed"));
    f.riff().Slot.at(2)->TranscriptionKey = 6;
    f.page().SaveSongRiffSlots();
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "3-Audio.aif", "5-Transcription.tab", "6-Note.rtf"}));
    QCOMPARE(readRtf(f.read(QStringLiteral("6-Note.rtf"))).document->toPlainText().trimmed(), QStringLiteral("six typed"));
    QCOMPARE(f.read(QStringLiteral("5-Transcription.tab")), transcriptionFile(6));

    // Removing the audio slot (index 1, file 3) deletes file 3 and moves the later numbers down.
    f.fakes.messageDialog.press(MessageButton::Action);
    f.page().SlotRemoveButton_Action(1);
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "4-Transcription.tab", "5-Note.rtf"}));
    QCOMPARE(f.slotFiles(), (QStringList{"1-Note.rtf", "4-Transcription.tab", "5-Note.rtf"}));

    // A new note takes the number after the highest.
    f.page().CreateNoteSlot();
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "4-Transcription.tab", "5-Note.rtf", "6-Note.rtf"}));

    // Moving exchanges the two files' own numbers.
    f.page().MoveSlotUp(2);
    QCOMPARE(f.listing(), (QStringList{"1-Note.rtf", "4-Note.rtf", "5-Transcription.tab", "6-Note.rtf"}));
    QCOMPARE(f.types(), (QStringList{"Note", "Note", "Transcription", "Note"}));
    QCOMPARE(f.noteText(1), QStringLiteral("six typed"));
}

void SlotsPageTest::closingThePage()
{
    Fixture f;
    f.write(QStringLiteral("1-Note.rtf"), "{\\rtf1 x\\par}");
    f.write(QStringLiteral("2-Movie.mov"), "m");
    f.open();
    QVERIFY(f.state().PrintMenuState);
    f.w().controls().ScrollBar1->setEnabled(true);
    f.state().IsRecording = true;
    f.state().SlotNumberBeingRecordedTo = 1;
    f.page().DeleteRiffControls();
    QCOMPARE(f.controls().slotCount(), 0);
    QVERIFY(f.riff().Slot.isEmpty());
    QVERIFY(!f.state().IsRecording);
    QCOMPARE(f.state().SlotNumberBeingRecordedTo, -1);
    QVERIFY(!f.state().PrintMenuState);
    QCOMPARE(f.w().controls().ScrollBar1->value(), 0);

    // With no riff open nothing is closed, and the state is reset all the same.
    f.state().SelectedSongRiff.reset();
    f.state().IsRecording = true;
    f.page().DeleteRiffControls();
    QVERIFY(!f.state().IsRecording);
    QCOMPARE(f.controls().slotCount(), 0);

    // A folder holding only the info file opens as an empty page.
    QVERIFY(QFile::remove(f.file(QStringLiteral("1-Note.rtf"))));
    QVERIFY(QFile::remove(f.file(QStringLiteral("2-Movie.mov"))));
    f.write(QStringLiteral("info.txt"), "");
    f.open();
    QVERIFY(f.types().isEmpty());
    QCOMPARE(f.controls().slotCount(), 0);
}

LUMICORD_TEST_MAIN_WIDGETS(SlotsPageTest)
#include "tst_slots_page.moc"
