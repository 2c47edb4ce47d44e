// A library on a small disk, as a user meets it: an audio take on the real capture (GStreamer's
// test sources) fills the disk, the take stops by itself, and the user opens another riff and comes
// back while the disk is still full. Every file of the riff keeps its bytes, no slot stands for a
// file that is not whole, and the messages say that the disk is full.

#include "../library/LibraryFixture.h"
#include "../shell/ShellFixture.h"
#include "../transcription/TranscriptionTestHelpers.h"

#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "media/MediaController.h"
#include "platform/ports/GstCapture.h"
#include "shell/LibraryStorageController.h"
#include "shell/SlotControls.h"
#include "slots/SlotCanvasButton.h"
#include "transcription/model/TranscriptionFile.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include <gst/gst.h>

using namespace lumicord;

namespace {

// Writes to `file` until the disk holding it has not one byte left.
void fillDisk(const QString &file)
{
    QFile filler(file);
    QVERIFY(filler.open(QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write(block.left(1)) == 1) {
    }
}

// Opens the riff as a click on its row under "RIFFS - ALL" does.
void openRiff(Window1 &w, const QString &name)
{
    LibraryRowModel &rows = w.libraryList().list().LibraryListbox();
    const QList<int> top = w.libraryList().list().GetLibraryListRowContainingName(QStringLiteral("RIFFS - ALL"));
    QVERIFY(!top.isEmpty());
    if (!rows.Expanded(top.first()))
        rows.setExpanded(top.first(), true);
    for (int r = top.first() + 1; r < rows.ListCount() && rows.depth(r) > rows.depth(top.first()); ++r) {
        if (rows.Cell(r, 0) == name) {
            rows.setListIndex(r);
            QVERIFY(w.state().SelectedSongRiff);
            QCOMPARE(w.state().SelectedSongRiff->Name, name);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no riff row ") + name));
}

QStringList told(const test::ShellFixture &f)
{
    QStringList messages;
    for (const MessageDialogRequest &request : f.fakes.messageDialog.requests())
        messages << request.message + QStringLiteral(" | ") + request.explanation;
    return messages;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        const QStringList missing = GstCapture::missingElements(CaptureSources::Test, false);
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("GStreamer elements missing: ") + missing.join(u' ')));
    }
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }

    void takeThatFillsTheDiskLosesNoFile()
    {
        test::FixtureLibrary fix(false);
        const QByteArray mountPoint = QFile::encodeName(fix.lib.root());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=2m") != 0)
            QSKIP(qPrintable(QStringLiteral("A small disk cannot be mounted here (%1).")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        fix.folders.CompletedSongsFolder = fix.lib.makeFolder(QStringLiteral("1-SONGS - COMPLETED"));
        fix.folders.InProgressSongsFolder = fix.lib.makeFolder(QStringLiteral("2-SONGS - IN PROGRESS"));
        fix.folders.AllRiffsFolder = fix.lib.makeFolder(QStringLiteral("3-RIFFS - ALL"));
        fix.folders.UnusedRiffsFolder = fix.lib.makeFolder(QStringLiteral("4-RIFFS - UNUSED"));
        const QString blues = fix.riff(1, QStringLiteral("Blues"));
        fix.riff(2, QStringLiteral("Jazz"));
        const QString note = QDir(blues).filePath(QStringLiteral("1-Note.txt"));
        const QString tab = QDir(blues).filePath(QStringLiteral("2-Transcription.tab"));
        {
            QFile file(note);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("Play it slow, and let the last bar ring out to the end.\n\n") == 57);
        }
        {
            // A transcription of some length, as the program writes it.
            SongRiff riff;
            riff.SongRiffFolder = blues;
            auto slot = std::make_shared<RiffSlot>();
            slot->Type = QStringLiteral("Transcription");
            slot->SlotFile = tab;
            for (int column = 0; column < 120; ++column)
                slot->TranscriptionItem << test::fret(QStringLiteral("Fret%1").arg(column % 12), column, column % 6);
            riff.Slot << std::make_shared<RiffSlot>() << slot;
            QCOMPARE(TranscriptionToXML(riff, *slot).outcome, TranscriptionWriteResult::Outcome::Written);
        }
        const QByteArray noteBytes = test::readAll(note);
        const QByteArray tabBytes = test::readAll(tab);
        QVERIFY(tabBytes.size() > 4096);
        const QStringList bluesFiles = QDir(blues).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Most of the disk is taken already, so that the take fills the rest in a few seconds.
        const QString filler = fix.lib.writeFile(QStringLiteral(".other things"), QByteArray(1536 * 1024, 'o'));

        test::ShellFixture f;
        f.fakes.ports.capture = std::make_unique<GstCapture>(CaptureSources::Test);
        Window1 &w = f.w();
        w.slotControls().CloseControlArraysOnStartup();
        static_cast<LibraryFolders &>(w.state()) = fix.folders;
        w.libraryList().PopulateLibraryListbox();
        openRiff(w, QStringLiteral("Blues"));
        QCOMPARE(w.state().SelectedSongRiff->Slot.size(), 2);

        // The audio take, as the record button starts it, until the disk has no room left.
        MediaController &media = w.media();
        media.CreateAudioCaptureSlot();
        const int n = w.state().SlotNumberBeingRecordedTo;
        SlotCanvasToggleButton *button = w.slotControls().RecordAudioButton(n);
        QVERIFY(button);
        button->Value = true;
        media.RecordAudioButton_Action(n);
        for (int tick = 0; tick < 4; ++tick)
            media.RecordingCountdownTimer_Action();
        QVERIFY(w.state().IsRecording);
        // A few hundred kilobytes of sound at 88 kB a second; longer on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(!w.state().IsRecording, 120000);
        const QStringList afterTake = told(f);
        QVERIFY2(!afterTake.isEmpty() && afterTake.first().startsWith(QLatin1String("The disk is full (No space left on device)."))
                     && afterTake.first().contains(QLatin1String("The recording stopped.")),
                 qPrintable(afterTake.join(QStringLiteral(" // "))));

        // The take's unfinished movie went; the disk is full again (the rest of the user's
        // things), and the riff is left and opened again.
        fillDisk(filler);
        openRiff(w, QStringLiteral("Jazz"));
        openRiff(w, QStringLiteral("Blues"));
        // The writes a riff change makes are finished before the disk is looked at.
        w.libraryStorage().libraryWriter().waitUntilIdle();
        QCOMPARE(test::readAll(note), noteBytes);
        QCOMPARE(test::readAll(tab), tabBytes);
        QCOMPARE(QDir(blues).entryList(QDir::Files | QDir::Hidden, QDir::Name), bluesFiles);
        const SongRiffPtr open = w.state().SelectedSongRiff;
        QCOMPARE(open->Slot.size(), 2);
        for (const RiffSlotPtr &slot : std::as_const(open->Slot)) {
            QVERIFY2(bluesFiles.contains(QFileInfo(slot->SlotFile).fileName()), qPrintable(slot->SlotFile));
            QVERIFY(QFileInfo(slot->SlotFile).size() > 0);
        }
        // Nothing the user typed was waiting to be saved: the riff change wrote nothing it had to
        // tell about (the plain-text note, not rewritten as RTF on the full disk, stays as it was).
        const QStringList afterSwitch = told(f).mid(afterTake.size());
        QVERIFY2(afterSwitch.isEmpty(), qPrintable(afterSwitch.join(QStringLiteral(" // "))));
    }
};

LUMICORD_TEST_MAIN_WIDGETS(TestFullDisk)
#include "tst_full_disk.moc"
