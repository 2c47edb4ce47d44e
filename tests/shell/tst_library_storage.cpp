#include "ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/RiffInfoFile.h"
#include "shell/LibraryStorageController.h"

#include "TestMain.h"

#include <QFile>

using namespace lumicord;
using test::ShellFixture;

class LibraryStorageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Preferences::setPrefs(std::make_unique<NamedStrings>()); }
    void infoFileThatIsALinkIsToldOnce();
};

void LibraryStorageTest::infoFileThatIsALinkIsToldOnce()
{
    test::FixtureLibrary library;
    const QString folder = library.riff(2, "Verse");
    const QString info = folder + QLatin1Char('/') + riffInfoFileName();
    const QString outside = library.lib.writeFile(QStringLiteral("important.conf"), "precious");
    QVERIFY(QFile::remove(info));
    QVERIFY(QFile::link(outside, info));

    ShellFixture f;
    SongRiff riff;
    riff.SongRiffFolder = folder;
    riff.Keywords = QStringLiteral("typed");
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    riff.Keywords = QStringLiteral("typed on");
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);

    QCOMPARE(f.fakes.messageDialog.requests().size(), 1);
    QVERIFY2(f.fakes.messageDialog.requests().first().explanation.contains(info),
             qPrintable(f.fakes.messageDialog.requests().first().explanation));
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("precious"));
    QVERIFY(QFileInfo(info).isSymLink());

    // Once the file is a plain one again, saving works, and a later failure is told again.
    QVERIFY(QFile::remove(info));
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    QVERIFY(QFileInfo(info).isFile());
    QVERIFY(QFile::remove(info));
    QVERIFY(QFile::link(outside, info));
    f.w().libraryStorage().SaveSongRiffInfoFile(riff);
    QCOMPARE(f.fakes.messageDialog.requests().size(), 2);
}

LUMICORD_TEST_MAIN_WIDGETS(LibraryStorageTest)
#include "tst_library_storage.moc"
