// Which files open as movies: answered away from the GUI thread, once per file as it stands.

#include "media/MovieChecks.h"

#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

using namespace lumicord;

namespace {

// A probe that says "movie" for files beginning with "MOVIE" and counts what it reads.
struct CountingProbe {
    QMutex lock;
    QStringList read;
    MovieChecks::Probe probe()
    {
        return [this](const QString &file) {
            {
                QMutexLocker locked(&lock);
                read << QFileInfo(file).fileName();
            }
            QFile f(file);
            return f.open(QIODevice::ReadOnly) && f.read(5) == "MOVIE";
        };
    }
};

// Writes a file, dated a minute ago unless `fresh` (a file still settling is not remembered).
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes, bool fresh = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    file.write(bytes);
    file.flush();
    if (!fresh)
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    return path;
}

// The answer for `file`, waiting for it; none when none came.
std::optional<bool> answer(MovieChecks &checks, const QString &file)
{
    QObject context;
    std::optional<bool> got;
    checks.check(file, &context, [&](bool opens) { got = opens; });
    checks.waitForChecks();
    return got;
}

const std::optional<bool> Yes(true);
const std::optional<bool> No(false);

} // namespace

class TestMovieChecks : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("read"); // whether the probe is asked at all
        QTest::newRow("a movie") << QByteArray("MOVIE and more") << true << true;
        QTest::newRow("text") << QByteArray("hello\n") << false << true;
        QTest::newRow("empty: not read") << QByteArray() << false << false;
    }
    void answers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        CountingProbe probe;
        MovieChecks checks(probe.probe());
        QTemporaryDir dir;
        const QString file = write(dir, QStringLiteral("1-Movie.mov"), bytes);
        QCOMPARE(checks.known(file).has_value(), !read);
        QFETCH(bool, opens);
        QCOMPARE(answer(checks, file), std::optional<bool>(opens));
        QCOMPARE(probe.read.size(), read ? 1 : 0);
        // Asked again, the file as it stands is not read again.
        QCOMPARE(answer(checks, file), std::optional<bool>(opens));
        QCOMPARE(checks.known(file), std::optional<bool>(opens));
        QCOMPARE(probe.read.size(), read ? 1 : 0);
    }

    void missingFilesAndFoldersDoNotOpen()
    {
        CountingProbe probe;
        MovieChecks checks(probe.probe());
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("2-Movie.mov"));
        QCOMPARE(checks.known(dir.filePath(QStringLiteral("1-Movie.mov"))), No);
        QCOMPARE(checks.known(dir.filePath(QStringLiteral("2-Movie.mov"))), No);
        QCOMPARE(answer(checks, dir.filePath(QStringLiteral("2-Movie.mov"))), No);
        QVERIFY(probe.read.isEmpty());
    }

    void aChangedFileIsReadAgain()
    {
        CountingProbe probe;
        MovieChecks checks(probe.probe());
        QTemporaryDir dir;
        const QString file = write(dir, QStringLiteral("1-Movie.mov"), "MOVIE");
        QCOMPARE(answer(checks, file), Yes);
        // Replaced by a take cut short (a retake into the same name).
        write(dir, QStringLiteral("1-Movie.mov"), "broken take");
        QVERIFY(!checks.known(file).has_value());
        QCOMPARE(answer(checks, file), No);
        QCOMPARE(probe.read.size(), 2);
        // A file written just now is answered but not remembered: it may still be changing.
        write(dir, QStringLiteral("1-Movie.mov"), "MOVIE again", true);
        QCOMPARE(answer(checks, file), Yes);
        QVERIFY(!checks.known(file).has_value());
    }

    void oneReadForManyAsking()
    {
        CountingProbe probe;
        MovieChecks checks(probe.probe());
        QTemporaryDir dir;
        const QString file = write(dir, QStringLiteral("1-Movie.mov"), "MOVIE");
        QObject first, second;
        auto gone = std::make_unique<QObject>();
        QList<int> answers;
        checks.check(file, &first, [&](bool opens) { answers << (opens ? 1 : 0); });
        checks.check(file, gone.get(), [&](bool) { answers << -1; });
        checks.check(file, &second, [&](bool opens) { answers << (opens ? 2 : 0); });
        // The answer goes to no one who is gone by then.
        gone.reset();
        QVERIFY(answers.isEmpty());
        checks.waitForChecks();
        QCOMPARE(answers, (QList<int>{1, 2}));
        QCOMPARE(probe.read.size(), 1);
    }
};

LUMICORD_TEST_MAIN_CORE(TestMovieChecks)
#include "tst_movie_checks.moc"
