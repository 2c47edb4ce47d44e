/*
 * Checks the preference store from both ends: files written by hand are read into a NamedStrings,
 * and stores filled with typed values are saved and read back. Tests with many cases take their
 * rows from the paired _data function, so column names and types there must agree with the QFETCH
 * lines. Typed reads go into a variable that already holds a value, which tells a missing key (the
 * value stays) from a stored one. The last test works on the store behind Preferences::Prefs() and
 * a file in the configuration folder, so it resets that store at its start and end.
 */
#include "library/NamedStrings.h"
#include "library/Preferences.h"
#include "platform/RuntimeException.h"

#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace lumicord;

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// empty bytes fails if the file was never written.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole file. The bytes reach the disk when f goes out of scope, so a caller can read
// the file as soon as this returns. The folder has to exist already.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// "key=value" for every stored key, in the store's order.
QStringList contentOf(const NamedStrings &store)
{
    // Two stores with equal content give equal lists, which lets a test compare whole stores in
    // one step and see any extra key.
    QStringList lines;
    for (const auto &[key, value] : store.Items())
        lines << key + QLatin1Char('=') + value;
    return lines;
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void readsFile_data();
    void readsFile();
    void roundTripThroughFile();
    void emptyValueRemovesKey();
    void refusesSeparatorAndLineEnds_data();
    void refusesSeparatorAndLineEnds();
    void booleanFalseIsMissing();
    void numbers_data();
    void numbers();
    void colours_data();
    void colours();
    void fileReference();
    void windowPosition_data();
    void windowPosition();
    void saveAndReadWithoutFile();
    void saveReportsUnwritableFile();
    void preferencesFileName_data();
    void preferencesFileName();
    void prefsIsOneStoreReadOnFirstUse();
};

void PreferencesTest::readsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("content");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // "A" and "a" name one key. The value comes from the second line, but the spelling of the
    // first line stays: the result is "A=2", not "a=2".
    QTest::newRow("keys ignore case, later line wins") << QByteArray("A\t1\na\t2\n") << QStringList{"A=2"};
    // A line can undo an earlier one: "A\t1" sets A, then the bare "A" takes it away again,
    // leaving B alone.
    QTest::newRow("line without TAB removes the key") << QByteArray("A\t1\nA\nB\t2\n") << QStringList{"B=2"};
    QTest::newRow("nothing after TAB removes the key") << QByteArray("A\t1\nA\t\n") << QStringList{};
    QTest::newRow("line starting with TAB is skipped") << QByteArray("\tx\nB\t2\n") << QStringList{"B=2"};
    QTest::newRow("empty lines skipped") << QByteArray("\n\nB\t2\n\n") << QStringList{"B=2"};
    // The first TAB ends the key and later ones belong to the value, so "x\t\ty" is a list of
    // three elements with an empty one in the middle.
    QTest::newRow("list value kept whole") << QByteArray("L\tx\t\ty\n") << QStringList{"L=x\t\ty"};
    QTest::newRow("CR line ends") << QByteArray("A\t1\rB\t2\r") << QStringList{"A=1", "B=2"};
    // CR LF counts as one line end here, and the last line needs none: B is read although the file
    // stops right after its value.
    QTest::newRow("CR LF line ends") << QByteArray("A\t1\r\nB\t2") << QStringList{"A=1", "B=2"};
    // The bytes c3 ba are the UTF-8 form of "ú". The hexadecimal escape ends at the "s", which is
    // no hexadecimal digit.
    QTest::newRow("UTF-8 text") << QByteArray("Genre\tM\xc3\xbasica\n") << QStringList{QString::fromUtf8("Genre=Música")};
}

void PreferencesTest::readsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs"));
    writeAll(path, file);
    const NamedStrings store(path);
    QCOMPARE(contentOf(store), content);
    // The store remembers the file it was read from; a later Save() without a path depends on it.
    QCOMPARE(store.lastFileUsed(), path);
}

void PreferencesTest::roundTripThroughFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs"));
    NamedStrings store;
    store.Set(QStringLiteral("Text"), QStringLiteral("Ünïcode, \"quotes\" and ; semicolons"));
    store.Set(QStringLiteral("List"), QStringList{"x", "", "y"});
    // Two empty elements join to a single TAB, which is not an empty text, so the key survives. An
    // empty list, in contrast, removes its key.
    store.Set(QStringLiteral("TwoEmpty"), QStringList{"", ""});
    store.Set(QStringLiteral("Flag"), true);
    store.Set(QStringLiteral("Number"), 2.5);
    // A whole number is written without a decimal part, so -7.0 becomes "-7" in the file.
    store.Set(QStringLiteral("Whole"), -7.0);
    store.Set(QStringLiteral("Doubles"), QList<double>{0.1, -3.0, 1e-9});
    store.Set(QStringLiteral("Floats"), QList<float>{0.25f, 1.5f});
    // Stored as six upper-case hexadecimal digits, two for each of red, green and blue, with no
    // "#" in front: 12, AB, FF gives "12ABFF".
    store.Set(QStringLiteral("Colour"), QColor(0x12, 0xAB, 0xFF));
    QVERIFY(store.Save(path));
    QCOMPARE(store.Value(QStringLiteral("TwoEmpty")), QStringLiteral("\t"));
    QVERIFY(readAll(path).contains("Whole\t-7\n"));
    QVERIFY(readAll(path).contains("Colour\t12ABFF\n"));

    const NamedStrings back(path);
    // Compares the raw texts of all keys first; the typed reads below then show that the texts
    // also convert back to the values that were set.
    QCOMPARE(contentOf(back), contentOf(store));
    QStringList list;
    back.Get(QStringLiteral("TwoEmpty"), list);
    QCOMPARE(list, QStringList({"", ""}));
    // The list still holds the two elements of the previous read, so this also shows that Get
    // replaces the content instead of appending to it.
    back.Get(QStringLiteral("List"), list);
    QCOMPARE(list, QStringList({"x", "", "y"}));
    QList<double> doubles;
    back.Get(QStringLiteral("Doubles"), doubles);
    QCOMPARE(doubles, QList<double>({0.1, -3.0, 1e-9}));
    double number = 0;
    back.Get(QStringLiteral("Number"), number);
    QCOMPARE(number, 2.5);
    // Starts as false so that only a successful read of "Flag" can make it true.
    bool flag = false;
    back.Get(QStringLiteral("Flag"), flag);
    QVERIFY(flag);
    QColor colour;
    back.Get(QStringLiteral("Colour"), colour);
    QCOMPARE(colour, QColor(0x12, 0xAB, 0xFF));
}

void PreferencesTest::emptyValueRemovesKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs"));
    NamedStrings store;
    store.Set(QStringLiteral("Gone"), QStringLiteral("x"));
    store.Set(QStringLiteral("Cleared"), QStringLiteral("x"));
    store.Set(QStringLiteral("EmptyList"), QStringLiteral("x"));
    store.Set(QStringLiteral("Kept"), QStringLiteral("x"));
    store.Set(QStringLiteral("gone"), QString()); // other letter case names the same key
    store.Clear(QStringLiteral("Cleared"));
    store.Set(QStringLiteral("EmptyList"), QStringList());
    QVERIFY(store.Save(path));
    // Only "Kept" is left. The others went in three ways: an empty text, Clear and an empty list.
    // Removed keys leave no line behind, not even one with an empty value.
    QCOMPARE(readAll(path), QByteArray("Kept\tx\n"));

    // Get leaves the variable alone when the key is missing, so callers put their default in it
    // beforehand.
    QString text = QStringLiteral("default");
    store.Get(QStringLiteral("Gone"), text);
    QCOMPARE(text, QStringLiteral("default"));
}

void PreferencesTest::refusesSeparatorAndLineEnds_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");

    QTest::newRow("TAB") << QStringList{"a\tb"} << "NamedStrings.Set: Separator found in \"Key\" string";
    QTest::newRow("CR") << QStringList{"a\rb"} << "NamedStrings.Set: CR found in \"Key\" string";
    QTest::newRow("TAB is checked first") << QStringList{"a\rb\tc"}
                                          << "NamedStrings.Set: Separator found in \"Key\" string";
    // With several values the list overload is called, and it checks the elements before joining
    // them. After joining, its own separators could not be told from a TAB inside an element.
    QTest::newRow("any element") << QStringList{"fine", "bad\r"} << "NamedStrings.Set: CR found in \"Key\" string";
    // Written out, this value would give the lines "Key\tx" and "DocumentFolder". On reading, the
    // second one has no TAB and would remove the key DocumentFolder.
    QTest::newRow("LF would cut the line") << QStringList{"x\nDocumentFolder"}
                                           << "NamedStrings.Set: LF found in \"Key\" string";
}

void PreferencesTest::refusesSeparatorAndLineEnds()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    NamedStrings store;
    // An old value is in place first, so the last check can tell that a refused Set changes
    // nothing.
    store.Set(QStringLiteral("Key"), QStringLiteral("old"));
    try {
        // A row with one value tests the overload for a single text, a longer row the one for
        // lists. Both have to report the same message for the same character.
        if (values.size() == 1)
            store.Set(QStringLiteral("Key"), values.first());
        else
            store.Set(QStringLiteral("Key"), values);
        // Reached only if Set accepted the value. QFAIL returns from the test, so the check after
        // the try block is then not run.
        QFAIL("no exception");
    } catch (const RuntimeException &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(store.Value(QStringLiteral("Key")), QStringLiteral("old"));
}

// Setting false has the same effect on Get as having no key: the variable keeps what it held, be
// it true or false. A setting whose default is true therefore cannot be switched off by storing
// false.
void PreferencesTest::booleanFalseIsMissing()
{
    NamedStrings store;
    store.Set(QStringLiteral("B"), false);
    bool preset = true;
    store.Get(QStringLiteral("B"), preset);
    QVERIFY(preset);
    preset = false;
    store.Get(QStringLiteral("B"), preset);
    QVERIFY(!preset);

    // The variable is false from the step above, so true must come from the stored text, in any
    // letter case. Next, "yes" turns it back to false: a text that is present but not "true" does
    // overwrite the variable.
    store.Set(QStringLiteral("B"), QStringLiteral("TRUE"));
    store.Get(QStringLiteral("B"), preset);
    QVERIFY(preset);
    store.Set(QStringLiteral("B"), QStringLiteral("yes"));
    store.Get(QStringLiteral("B"), preset);
    QVERIFY(!preset);
}

void PreferencesTest::numbers_data()
{
    QTest::addColumn<QString>("stored"); // empty: key missing
    QTest::addColumn<int>("asInt");
    QTest::addColumn<double>("asDouble");

    // Setting an empty text stores no key, so both variables keep the values 42 and 4.5 that
    // numbers() gives them. Those numbers must be the same in both places.
    QTest::newRow("missing keeps default") << "" << 42 << 4.5;
    QTest::newRow("integer") << "6" << 6 << 6.0;
    QTest::newRow("negative") << "-12" << -12 << -12.0;
    QTest::newRow("fraction truncates") << "12.7" << 12 << 12.7;
    // The number at the start counts and the rest is ignored.
    QTest::newRow("leading number") << "24pt" << 24 << 24.0;
    // Text without a number gives 0, not the default. Only a missing key keeps the default.
    QTest::newRow("not a number") << "abc" << 0 << 0.0;
    // The integer stops at the largest 32-bit value instead of wrapping round, while the double
    // keeps the full amount.
    QTest::newRow("beyond 32 bits") << "1e12" << 2147483647 << 1e12;
}

void PreferencesTest::numbers()
{
    QFETCH(QString, stored);
    QFETCH(int, asInt);
    QFETCH(double, asDouble);
    NamedStrings store;
    store.Set(QStringLiteral("N"), stored);
    int i = 42;
    double d = 4.5;
    store.Get(QStringLiteral("N"), i);
    store.Get(QStringLiteral("N"), d);
    QCOMPARE(i, asInt);
    QCOMPARE(d, asDouble);
}

void PreferencesTest::colours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("colour");

    // Must equal the colour that colours() puts in its variable before reading, because the rows
    // with unusable text expect it unchanged.
    const QColor preset(1, 2, 3);
    // FF is 255, 80 is 128 and 00 is 0.
    QTest::newRow("upper case") << "FF8000" << QColor(255, 128, 0);
    QTest::newRow("lower case") << "ff8000" << QColor(255, 128, 0);
    // A wrong length or a wrong digit leaves the variable alone. This differs from numbers, where
    // unreadable text gives 0.
    QTest::newRow("five digits") << "FF800" << preset;
    QTest::newRow("seven digits") << "FF80000" << preset;
    QTest::newRow("not hexadecimal") << "FG8000" << preset;
    QTest::newRow("missing") << "" << preset;
}

void PreferencesTest::colours()
{
    QFETCH(QString, stored);
    QFETCH(QColor, colour);
    NamedStrings store;
    store.Set(QStringLiteral("C"), stored);
    QColor value(1, 2, 3);
    store.Get(QStringLiteral("C"), value);
    QCOMPARE(value, colour);
}

void PreferencesTest::fileReference()
{
    NamedStrings store;
    const QString path = QStringLiteral("/home/someone/Música/a rather long folder name that needs more "
                                        "than seventy-six characters of Base64/Lumicord");
    store.Set(QStringLiteral("DocumentFolder"), QFileInfo(path));
    const QString stored = store.Value(QStringLiteral("DocumentFolder"));
    // The path is stored as Base64 of its UTF-8 bytes. It must stay on one line, since a line
    // break in a value is refused by Set.
    QCOMPARE(stored, QString::fromLatin1(path.toUtf8().toBase64())); // one line, no break
    // Guards the test itself: with a shorter path, the check for a missing line break would prove
    // nothing.
    QVERIFY(stored.size() > 76);

    QFileInfo item;
    store.Get(QStringLiteral("DocumentFolder"), item);
    QCOMPARE(item.filePath(), path);

    // "*" is not in the Base64 alphabet. The key exists, so the preset is replaced by an empty
    // reference rather than kept.
    store.Set(QStringLiteral("Broken"), QStringLiteral("not*base64"));
    item = QFileInfo(QStringLiteral("/preset"));
    store.Get(QStringLiteral("Broken"), item);
    QCOMPARE(item.filePath(), QString()); // present but unresolvable: none

    // This decodes without trouble, but a path that is not absolute is treated as unresolvable
    // too.
    store.Set(QStringLiteral("Relative"), QString::fromLatin1(QByteArray("relative/path").toBase64()));
    item = QFileInfo(QStringLiteral("/preset"));
    store.Get(QStringLiteral("Relative"), item);
    QCOMPARE(item.filePath(), QString());

    // The counterpart to the two cases above: with no key at all, the preset stays.
    item = QFileInfo(QStringLiteral("/preset"));
    store.Get(QStringLiteral("Missing"), item);
    QCOMPARE(item.filePath(), QStringLiteral("/preset"));

    store.Set(QStringLiteral("DocumentFolder"), QFileInfo());
    QVERIFY(store.Value(QStringLiteral("DocumentFolder")).isEmpty());
}

void PreferencesTest::windowPosition_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("bounds");

    const QRect start(5, 6, 700, 500);
    // An empty text splits into a list with one empty element, not into an empty list; the window
    // must stay where it is in this case too.
    QTest::newRow("missing") << "" << true << start;
    QTest::newRow("two numbers move only") << "10\t20" << true << QRect(10, 20, 700, 500);
    // Each number present replaces its own part in the order left, top, width, height; parts
    // without a number keep their start value.
    QTest::newRow("one number moves left") << "10" << true << QRect(10, 6, 700, 500);
    QTest::newRow("four numbers, resizable") << "10\t-20\t800\t600" << true << QRect(10, -20, 800, 600);
    // A window that cannot be resized still moves, but its stored width and height are passed
    // over.
    QTest::newRow("four numbers, fixed size") << "10\t-20\t800\t600" << false << QRect(10, -20, 700, 500);
    QTest::newRow("three numbers") << "10\t20\t800" << true << QRect(10, 20, 800, 500);
    // Numbers beyond any window's reach are brought within it, so the corners still follow from them.
    constexpr int largest = (1 << 24) - 1;
    // The limit is 2^24 - 1 = 16777215 in both directions. QRect takes the right edge as left +
    // width - 1, here 33554429, which fits an int; with 2147483647 for both, the sum would
    // overflow.
    QTest::newRow("numbers at the 32-bit limits")
        << "2147483647\t-2147483648\t2147483647\t-2147483648" << true << QRect(largest, -largest, largest, -largest);
    QTest::newRow("far left, fixed size") << "-2147483648\t2147483647" << false << QRect(-largest, largest, 700, 500);
    // 1e40 is beyond any integer type, so it has to be limited before it is converted to an int.
    QTest::newRow("huge size read from a damaged file")
        << "1e40\t0\t1e40\t1e40" << true << QRect(largest, 0, largest, largest);
}

void PreferencesTest::windowPosition()
{
    QFETCH(QString, stored);
    QFETCH(bool, resizable);
    QFETCH(QRect, bounds);
    NamedStrings store;
    store.Set(QStringLiteral("MainWindow_LeftTopWidthHeight"), stored.split(QLatin1Char('\t')));
    QRect window(5, 6, 700, 500);
    // The caller passes only the window's name; "_LeftTopWidthHeight" is added to it to form the
    // key.
    store.GetWindowPos(QStringLiteral("MainWindow"), window, resizable);
    QCOMPARE(window, bounds);

    // The size is stored, not the right and bottom edges: the third number is 1242, while the
    // right edge would be -4 + 1242 - 1 = 1237.
    store.SetWindowPos(QStringLiteral("MainWindow"), QRect(-4, 30, 1242, 843));
    QCOMPARE(store.Value(QStringLiteral("mainwindow_lefttopwidthheight")), QStringLiteral("-4\t30\t1242\t843"));
}

void PreferencesTest::saveAndReadWithoutFile()
{
    NamedStrings store;
    store.Set(QStringLiteral("A"), QStringLiteral("1"));
    // Having no file counts as success, so callers need not ask first whether the store has one.
    QVERIFY(store.Save()); // no file known: nothing happens
    QCOMPARE(store.lastFileUsed(), QString());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs"));
    writeAll(path, "A\t1\n");
    store.Read(path);
    store.Set(QStringLiteral("B"), QStringLiteral("2"));
    QVERIFY(store.Save()); // back to the file it was read from
    QCOMPARE(readAll(path), QByteArray("A\t1\nB\t2\n"));

    // An empty path empties the store and also makes it forget its file, so a later Save() cannot
    // overwrite the old one.
    store.Read(QString());
    QVERIFY(store.Items().isEmpty());
    QCOMPARE(store.lastFileUsed(), QString());

    store.Read(dir.filePath(QStringLiteral("missing")));
    QVERIFY(store.Items().isEmpty());
}

void PreferencesTest::saveReportsUnwritableFile()
{
    QTemporaryDir dir;
    // Save does not create folders, so the missing parent makes opening the file fail with ENOENT.
    const QString path = dir.filePath(QStringLiteral("no such folder/prefs"));
    NamedStrings store;
    store.Set(QStringLiteral("A"), QStringLiteral("1"));
    const FileResult result = store.Save(path);
    QVERIFY(!result);
    // The message, then the system's reason.
    QCOMPARE(result.error, QStringLiteral("Can't create the text file \"%1\"\n\nCannot write \"%1\": %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(ENOENT))));
    // A failed save leaves the values in memory, so saving can be tried again with another path.
    QCOMPARE(store.Value(QStringLiteral("A")), QStringLiteral("1"));
}

void PreferencesTest::preferencesFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("warns");

    QTest::newRow("the program") << "Lumicord" << "Lumicord Preferences" << false;
    // A file name may have up to 255 characters. " Preferences" has 12, and 243 + 12 = 255 just
    // fits.
    const QString n243(243, QLatin1Char('n'));
    QTest::newRow("243 characters") << n243 << n243 + " Preferences" << false;
    // 244 + 12 = 256 is too long, so the shorter ending " Prefs" with 6 characters is taken: 250
    // in all.
    const QString n244(244, QLatin1Char('n'));
    QTest::newRow("244 characters") << n244 << n244 + " Prefs" << false;
    const QString n249(249, QLatin1Char('n'));
    QTest::newRow("249 characters") << n249 << n249 + " Prefs" << false;
    // Even the short ending would give 256, so the name stands alone. Beyond 255 the name itself
    // is cut.
    const QString n250(250, QLatin1Char('n'));
    QTest::newRow("250 characters") << n250 << n250 << false;
    const QString n300(300, QLatin1Char('n'));
    QTest::newRow("300 characters") << n300 << QString(255, QLatin1Char('n')) << false;
    // An empty name still yields a usable path; the problem is reported through the message beside
    // it.
    QTest::newRow("empty") << "" << " Preferences" << true;
}

void PreferencesTest::preferencesFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QFETCH(bool, warns);
    const auto location = Preferences::PreferencesFile(name);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QCOMPARE(location.file, QDir(folder).filePath(fileName));
    QVERIFY(fileName.size() <= 255);
    QCOMPARE(location.message,
             warns ? QStringLiteral("Error - Preferences.File was called with an empty application name.") : QString());
}

void PreferencesTest::prefsIsOneStoreReadOnFirstUse()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("Lumicord Preferences"));
    writeAll(file, "UseSoundEffects\tNo\n");

    // Drops any store already held, so that the next Prefs() reads the file written above. The
    // file must therefore be written before this.
    Preferences::setPrefs(nullptr);
    NamedStrings &prefs = Preferences::Prefs();
    QCOMPARE(&Preferences::Prefs(), &prefs);
    QCOMPARE(prefs.Value(QStringLiteral("usesoundeffects")), QStringLiteral("No"));

    prefs.Set(QStringLiteral("JoinedeList"), true);
    QCOMPARE(readAll(file), QByteArray("UseSoundEffects\tNo\n")); // memory only until saved
    QVERIFY(Preferences::savePrefs());
    // The key set last is written first: the file follows the store's key order, not the order of
    // the Set calls.
    QCOMPARE(readAll(file), QByteArray("JoinedeList\ttrue\nUseSoundEffects\tNo\n"));

    // A test can put its own store in place of the file's.
    auto own = std::make_unique<NamedStrings>();
    // The address is taken before the move, because own is null afterwards.
    NamedStrings *ownStore = own.get();
    Preferences::setPrefs(std::move(own));
    QCOMPARE(&Preferences::Prefs(), ownStore);
    // From here on the reference prefs must not be used, since the store it named has been
    // replaced.
    QVERIFY(Preferences::savePrefs()); // a store without file writes nothing
    QCOMPARE(readAll(file), QByteArray("JoinedeList\ttrue\nUseSoundEffects\tNo\n"));
    Preferences::setPrefs(nullptr);
}

LUMICORD_TEST_MAIN_CORE(PreferencesTest)
#include "tst_preferences.moc"
