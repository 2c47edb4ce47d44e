// The collage view: its tiles' players, clicks, the highlight and the scroll bar.

#include "../shell/ShellFixture.h"

#include "media/MediaController.h"
#include "media/MiniPickerViewCanvas.h"
#include "media/MoviePlayer.h"
#include "shell/SlotControls.h"

#include "TestMain.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace lumicord;
using namespace lumicord::test;

namespace {

// Builds a window whose database holds one riff per given file list, so list position i is also
// tile i and preview player i. The tests below place the view, have the controller build the
// players, then call its play, stop, click, layout and paint handlers directly and read back the
// selection, the open riff and the players. Recordings are four bytes of text, so whether one
// counts as a movie comes from the fake capture. Opening a recording is checked in the background,
// so a test waits for the checks before it looks at the load timer.
struct CollageFixture : ShellFixture {
    // Riffs "1-Riff 1" ... with the given files in each folder; "missing" leaves the folder out.
    explicit CollageFixture(const QList<QStringList> &files)
    {
        w().slotControls().CloseControlArraysOnStartup();
        for (int i = 0; i < files.size(); ++i) {
            auto riff = std::make_shared<SongRiff>();
            riff->Name = QStringLiteral("Riff %1").arg(i + 1);
            const QString folder = QDir(root.path()).filePath(QStringLiteral("%1-Riff %1").arg(i + 1));
            riff->SongRiffFolder = folder;
            if (!files.at(i).contains(QStringLiteral("missing"))) {
                QDir().mkpath(folder);
                for (const QString &name : files.at(i)) {
                    QFile file(QDir(folder).filePath(name));
                    // A QVERIFY here would leave just the constructor and let the test run on with
                    // half a fixture, so a failed write ends the whole run.
                    if (!file.open(QIODevice::WriteOnly))
                        qFatal("cannot write the fixture");
                    file.write("take");
                }
            }
            // A riff with a missing folder is appended too, which keeps the indexes of the later
            // riffs in step with the lists.
            database.append(riff);
        }
    }
    MiniPickerViewCanvas &view() { return *w().controls().MiniPickerView; }
    MediaController &media() { return w().media(); }
    SlotControls &sc() { return w().slotControls(); }

    // Exists before the constructor's body writes into it, and takes the riffs' folders with it
    // when the fixture goes.
    QTemporaryDir root;
};

} // namespace

class TestCollage : public QObject {
    Q_OBJECT
private slots:
    // The leading number decides, compared as a number: as text, "10-Movie.mov" would come before
    // "2-Take.wav". An empty expectation stands for a null path, also when the folder does not
    // exist.
    void firstRecording_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("first");
        QTest::newRow("movie 1 before AIFF 3") << QStringList{"3-Audio.aif", "1-Movie.mov", "2-Note.rtf"} << "1-Movie.mov";
        QTest::newRow("10 after 2") << QStringList{"10-Movie.mov", "2-Take.wav"} << "2-Take.wav";
        QTest::newRow("mp3") << QStringList{"1-Note.rtf", "2-Song.mp3"} << "2-Song.mp3";
        QTest::newRow("MPEG video is no preview") << QStringList{"1-Clip.mpg"} << "";
        QTest::newRow("no recording") << QStringList{"1-Note.rtf"} << "";
        QTest::newRow("folder missing") << QStringList{"missing"} << "";
    }
    void firstRecording()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, first);
        CollageFixture f({files});
        const QString folder = f.database.riffs().first()->SongRiffFolder;
        QCOMPARE(MediaController::GetFirstMovieFileInRiff(folder),
                 first.isEmpty() ? QString() : QDir(folder).filePath(first));
    }

    // A view of width 0 has no room for a column, yet each riff gets its player. Those without a
    // recording are hidden, so the index of a player stays that of its riff.
    void playersAreBuiltEvenInANarrowView()
    {
        CollageFixture f({{"1-Movie.mov"}, {"1-Note.rtf"}, {"missing"}, {"2-Audio.aif"}});
        f.view().setGeometry(0, 0, 0, 100);
        f.media().CreatePreviewPlayers();
        QCOMPARE(f.sc().PreviewPlayer.count(), 4);
        // isHidden() tells the player's own flag, so it answers even though the view has no width;
        // isVisible() would depend on the parents too.
        QCOMPARE(f.sc().PreviewPlayer(0)->isHidden(), false);
        QCOMPARE(f.sc().PreviewPlayer(1)->isHidden(), true);
        QCOMPARE(f.sc().PreviewPlayer(2)->isHidden(), true);
        QCOMPARE(f.sc().PreviewPlayer(3)->isHidden(), false);
        // Building loads nothing: a movie comes into a player when it is asked to play.
        QVERIFY(!f.sc().PreviewPlayer(0)->hasMovie());
        // A second build replaces the players of the first.
        f.database.clear();
        f.media().CreatePreviewPlayers();
        QCOMPARE(f.sc().PreviewPlayer.count(), 0);
    }

    // Two players stop before the clearing timer fires once. Both must be emptied, so remembering
    // just the last one stopped would fail here.
    void everyStoppedPreviewGivesUpItsMovie()
    {
        CollageFixture f({{"1-Movie.mov"}, {"1-Movie.mov"}, {"1-Movie.mov"}});
        f.view().setGeometry(0, 0, 600, 400);
        f.media().CreatePreviewPlayers();
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.sc().PreviewPlayer(i)->setMovieFile(
                QDir(f.database.riffs().at(i)->SongRiffFolder).filePath(QStringLiteral("1-Movie.mov"))));
        // Player 2 is the one a movie is being loaded into, and the clearing has to leave it
        // alone.
        f.view().IndexToLoadMovieInto = 2;
        f.media().PreviewPlayer_Stop(0);
        f.media().PreviewPlayer_Stop(1);
        // The timer's action is called directly, so the test does not wait for its interval.
        f.media().ClearMiniPickerMovieTimer_Action();
        QVERIFY(!f.sc().PreviewPlayer(0)->hasMovie());
        QVERIFY(!f.sc().PreviewPlayer(1)->hasMovie());
        QVERIFY(f.sc().PreviewPlayer(2)->hasMovie());
    }

    // play() on an empty player emits Play, which is how the controller learns that a movie is
    // wanted, but playback does not begin. stop() emits nothing, since nothing was playing.
    void aPlayerWithoutMovieOnlyAsksForOne()
    {
        QTemporaryDir dir;
        MoviePlayer player;
        QSignalSpy plays(&player, &MoviePlayer::Play);
        QSignalSpy stops(&player, &MoviePlayer::Stop);
        player.play();
        QCOMPARE(plays.size(), 1);
        QVERIFY(!player.isPlaying());
        player.stop();
        QCOMPARE(stops.size(), 0);
        QVERIFY(!player.setMovieFile(dir.filePath(QStringLiteral("missing.mov"))));
        QVERIFY(!player.hasMovie());
    }

    void playingAPreviewSelectsItsRiffAndLoadsItsMovie()
    {
        CollageFixture f({{"1-Note.rtf"}, {"2-Audio.aif", "1-Movie.mov"}});
        f.view().setGeometry(0, 0, 600, 400);
        f.media().CreatePreviewPlayers();
        f.media().PreviewPlayer_Play(1);
        QCOMPARE(f.view().SelectedItem, 1);
        QCOMPARE(f.w().state().SelectedSongRiff, f.database.riffs().at(1));
        QVERIFY(f.w().state().ProgressionMenuState);
        // The load timer starts on the outcome of the background check, so its state means
        // something only after this wait.
        f.media().movieChecks().waitForChecks();
        QVERIFY(f.w().controls().LoadMiniPickerMovieAndPlay->isActive());
        QCOMPARE(f.view().IndexToLoadMovieInto, 1);
    }

    void aRecordingThatIsNoMovieIsNotPlayed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("broken");
        QTest::newRow("a movie") << QByteArray("take") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not a movie") << QByteArray("text") << true;
    }
    void aRecordingThatIsNoMovieIsNotPlayed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, broken);
        CollageFixture f({{"1-Movie.mov"}});
        const QString movie = QDir(f.database.riffs().first()->SongRiffFolder).filePath(QStringLiteral("1-Movie.mov"));
        {
            QFile file(movie);
            // Truncate drops the fixture's "take", so the empty row really leaves a file of 0
            // bytes.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        if (broken)
            f.fakes.capture.incompleteMovies << movie;
        f.view().setGeometry(0, 0, 600, 400);
        f.media().CreatePreviewPlayers();
        MoviePlayer *player = f.sc().PreviewPlayer(0);
        // Goes through the player's own signal, unlike the test above, so the connection to the
        // controller is covered as well.
        player->play();
        f.media().movieChecks().waitForChecks();
        const bool plays = !bytes.isEmpty() && !broken;
        QCOMPARE(f.w().controls().LoadMiniPickerMovieAndPlay->isActive(), plays);
        // Stopped once its state is known, so that no load follows from it.
        f.w().controls().LoadMiniPickerMovieAndPlay->stop();
        // The riff is chosen all the same, and its player stays, empty, on its tile.
        QCOMPARE(f.view().SelectedItem, 0);
        QVERIFY(!player->isHidden());
        // An empty file is turned down by its size alone: the capture is never asked to read it.
        QCOMPARE(f.fakes.capture.moviesRead(), bytes.isEmpty() ? QStringList{} : QStringList{movie});
    }

    // At 1227 px there are 7 columns of 175 px, in rows of 109 px. x 1226 / 175 gives 7, one past
    // the last column, and is held at 6 rather than running into tile 7 of the next row. (400,
    // 150) is row 1, column 2, so tile 9 of 8: no tile.
    void clicks_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("open"); // the riff open afterwards, -1 for the one open before
        QTest::newRow("second tile") << 200 << 50 << 1 << 1;
        QTest::newRow("right edge stays in its row") << 1226 << 50 << 6 << 6;
        QTest::newRow("empty cell after the last tile") << 400 << 150 << -1 << -1;
        QTest::newRow("below the last row") << 10 << 300 << -1 << -1;
    }
    void clicks()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        CollageFixture f(QList<QStringList>(8, QStringList{"1-Note.rtf"}));
        f.view().setGeometry(0, 0, 1227, 500);
        const SongRiffPtr before = std::make_shared<SongRiff>();
        f.w().state().SelectedSongRiff = before;
        // Starts on a tile that no row expects, so a miss has to clear the highlight to -1 while
        // the open riff stays.
        f.view().SelectedItem = 3;
        QVERIFY(!f.media().MiniPickerView_MouseDown(x, y));
        QTEST(f.view().SelectedItem, "selected");
        QFETCH(int, open);
        QCOMPARE(f.w().state().SelectedSongRiff, open < 0 ? before : f.database.riffs().at(open));
    }

    // The open riff is a separate object from the database's, so the match goes by name, ignoring
    // case: "riff 2" finds "Riff 2" at index 1. A name not in the list clears the highlight.
    void highlightFollowsTheListsRiff()
    {
        CollageFixture f({{}, {}, {}});
        auto opened = std::make_shared<SongRiff>();
        opened->Name = QStringLiteral("riff 2");
        f.w().state().SelectedSongRiff = opened;
        f.media().PutSelectedRiffsIndexinMiniPickerView();
        QCOMPARE(f.view().SelectedItem, 1);
        opened->Name = QStringLiteral("Elsewhere");
        f.media().PutSelectedRiffsIndexinMiniPickerView();
        QCOMPARE(f.view().SelectedItem, -1);
    }

    void scrollBarAndPlayerPlaces_data()
    {
        QTest::addColumn<int>("riffs");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("rows fit: bar off and at 0") << 8 << 500 << false;
        QTest::newRow("rows overflow: bar on") << 40 << 300 << true;
    }
    void scrollBarAndPlayerPlaces()
    {
        QFETCH(int, riffs);
        QFETCH(int, height);
        CollageFixture f(QList<QStringList>(riffs, QStringList{"1-Movie.mov"}));
        f.view().setGeometry(0, 0, 1227, height);
        f.view().show();
        QScrollBar *bar = f.w().controls().ScrollBar1;
        // Starts enabled at 40, so the row that fits proves that the layout both disables the bar
        // and returns it to 0.
        bar->setEnabled(true);
        bar->setValue(40);
        f.media().CreatePreviewPlayers();
        f.media().LayoutPreviewPlayers();
        QTEST(bar->isEnabled(), "enabled");
        if (!bar->isEnabled())
            QCOMPARE(bar->value(), 0);
        // Tile 8 sits in row 2, column 2 of 175 px columns; players below the view fold away.
        const int offset = bar->isEnabled() ? int(40.0 * (((riffs - 1) / 7 + 1) * 109 - height) / 100) : 0;
        // With 40 riffs there are 6 rows, 654 px, which is 354 more than the view's 300. The bar's
        // 40 counts as a percentage: 141 px of offset, so tile 8 lands at y 109 + 40 - 141 = 8.
        // With 8 riffs, 8 % 8 picks tile 0 at (20, 40).
        QCOMPARE(f.sc().PreviewPlayer(8 % riffs)->geometry().topLeft(),
                 riffs > 8 ? QPoint(195, 109 + 40 - offset) : QPoint(20 + 175 * (8 % riffs), 40));
        for (int i = 0; i < riffs; ++i) {
            const QRect g = f.sc().PreviewPlayer(i)->geometry();
            // A player may not reach past the lower edge even in part; one that would is given
            // height 0.
            QVERIFY(g.height() == 0 || g.bottom() < height);
        }
        // The paint runs at any width, below one tile too.
        for (const int width : {1227, 159, 40}) {
            // Widths 159 and 40 hold no whole 175 px column, where a plain division would give 0
            // columns. The pixels are not compared; the painting just has to finish.
            QImage image(width, height, QImage::Format_RGB32);
            QPainter g(&image);
            f.media().MiniPickerView_Paint(g);
        }
    }
};

LUMICORD_TEST_MAIN_WIDGETS(TestCollage)
#include "tst_collage.moc"
