/*
 * Draws the toolbar's pictures through a PictureStore and checks their size, transparency and
 * coverage, that the states of a button can be told apart, and that a picture is drawn once and
 * then kept. Most tests build a store of their own and fill it with addToolbarPictures before
 * asking for a picture by name, so no test depends on what another has drawn. The drawing test
 * registers a tiny picture instead, to count calls and inspect single pixels. The last test writes
 * a sheet for the eye and is skipped unless its environment variable is set.
 */
#include "shell/PictureStore.h"
#include "shell/ToolbarPictures.h"

#include "TestMain.h"

#include <QPainter>

using namespace lumicord;

namespace {

// Counts only pixels with alpha exactly 255, so the half-transparent pixels of a smoothed edge add
// nothing.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    }
    return count;
}

// A sheet of every picture at four times its size, and the toolbar as the window lays it out,
// for a person to look at: set LUMICORD_CONTACT_SHEET to the PNG file to write.
void writeContactSheet(const PictureStore &store, const QString &file)
{
    const QStringList names = toolbarPictureNames();
    const int zoom = 4;
    const int cell = 44 * zoom;
    // A grid row is 100 pixels high. The division rounds down, so one extra row holds an
    // incomplete last row and the other is spare: 50 names need 13 rows and get 14, and the height
    // is 14 * 100 + 160 = 1560.
    QImage sheet(4 * cell, (names.size() / 4 + 2) * (20 * zoom + 20) + 160, QImage::Format_ARGB32);
    sheet.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter p(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QImage picture = store.picture(names.at(i));
        // Four pictures to a row: index 5 lands in column 1 of row 1, at (176, 100).
        const QPoint at((i % 4) * cell, (i / 4) * (20 * zoom + 20));
        p.drawImage(QRect(at, picture.size() * zoom), picture);
    }
    // The toolbar at its designed size, then twice as large.
    const QImage strip = store.picture(QStringLiteral("GrayGradientToolbarImage"));
    const int top = sheet.height() - 150;
    QImage toolbar(900, 28, QImage::Format_ARGB32);
    {
        // The inner block destroys this painter before the toolbar is itself drawn onto the sheet.
        QPainter t(&toolbar);
        // The strip is 8 pixels wide and is stretched sideways to 900; its height of 28 already
        // fits.
        t.drawImage(toolbar.rect(), strip);
        const QList<QPair<int, QString>> buttons{
            {11, "PlusButtonImage"}, {50, "MinusButtonImage"}, {89, "ActionButtonImage"},
            {129, "SearchButtonActiveImage"}, {191, "FlagButtonImage"}, {231, "FlagPickerButtonImage"},
            {333, "AddNoteButtonImage"}, {372, "AddAudioButtonPressedImage"}, {412, "AddVideoButtonImage"},
            {451, "AddTranscriptionButtonImage"}, {490, "AddExternalFileLinkButtonImageInactive"},
            {728, "ListViewButtonImage"}, {767, "NormalViewButtonActiveImage"}, {807, "PickerViewButtonImage"},
            {860, "MetronomeButtonNormalImage"}};
        for (const auto &[x, name] : buttons)
            t.drawImage(QPoint(x, 5), store.picture(name));
        // The flag lies over the flag button: that starts at 191 and is 40 wide, so a 16-pixel
        // flag at 203 has 12 pixels free on either side.
        t.drawImage(QPoint(203, 8), store.picture(QStringLiteral("FlagRedImage")));
    }
    p.drawImage(QPoint(0, top), toolbar);
    p.drawImage(QRect(0, top + 40, 900 * 2, 56), toolbar);
    // Painting must be finished before the image is saved.
    p.end();
    sheet.save(file);
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarPictures_data();
    void toolbarPictures();
    void statesLookDifferent();
    void drawnOnceAndKept();
    void unknownName();
    void contactSheet();
};

// Qt Test calls this first, by its _data suffix, and then runs toolbarPictures once for each row
// added here.
void PicturesTest::toolbarPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // Each entry lists the states of one button with the width they share, since a state of
    // another width would shift the toolbar when it is swapped in.
    const QList<QPair<QStringList, int>> buttons{
        {{"PlusButtonImage", "PlusButtonPressedImage", "PlusButtonInactiveImage"}, 39},
        {{"MinusButtonImage", "MinusButtonPressedImage", "MinusButtonInactiveImage"}, 39},
        {{"ActionButtonImage", "ActionButtonPressedImage", "ActionButtonInactiveImage"}, 40},
        {{"SearchButtonImage", "SearchButtonPressedImage", "SearchButtonInactiveImage", "SearchButtonActiveImage"}, 39},
        {{"FlagButtonImage", "FlagButtonPressedImage"}, 40},
        {{"FlagPickerButtonImage", "FlagPickerButtonPressedImage", "FlagPickerButtonInactiveImage"}, 16},
        {{"AddNoteButtonImage", "AddNotePressedButtonImage", "AddNoteButtonInactiveImage"}, 39},
        {{"AddAudioButtonImage", "AddAudioButtonPressedImage", "AddAudioButtonInactiveImage"}, 40},
        {{"AddVideoButtonImage", "AddVideoButtonPressedImage", "AddVideoButtonInactiveImage"}, 39},
        {{"AddTranscriptionButtonImage", "AddTranscriptionButtonPressedImage", "AddTranscriptionButtonInactiveImage"},
         39},
        {{"AddExternalFileLinkButtonImage", "AddExternalFileLinkButtonPressedImage",
          "AddExternalFileLinkButtonImageInactive"},
         39},
        {{"ListViewButtonImage", "ListViewButtonPressedImage", "ListViewButtonInactiveImage",
          "ListViewButtonActiveImage"},
         39},
        {{"NormalViewButtonImage", "NormalViewButtonPressedImage", "NormalViewButtonInactiveImage",
          "NormalViewButtonActiveImage"},
         40},
        {{"PickerViewButtonImage", "PickerViewButtonPressedImage", "PickerViewButtonInactiveImage",
          "PickerViewButtonActiveImage"},
         39},
        {{"MetronomeButtonNormalImage", "MetronomeButtonPressedImage", "MetronomeButtonInactiveImage",
          "MetronomeButtonActiveImage"},
         39},
    };
    for (const auto &[names, width] : buttons) {
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name << QSize(width, 20);
    }
    // These two are not 20 pixels high like the buttons, so they get rows of their own.
    QTest::newRow("FlagRedImage") << "FlagRedImage" << QSize(16, 12);
    QTest::newRow("GrayGradientToolbarImage") << "GrayGradientToolbarImage" << QSize(8, 28);
}

void PicturesTest::toolbarPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    PictureStore store;
    addToolbarPictures(store);
    QVERIFY(toolbarPictureNames().contains(name));
    const QImage picture = store.picture(name);
    QCOMPARE(picture.size(), size);
    QVERIFY(picture.hasAlphaChannel());
    // A face covers its button but for the rounded corners; the flag a good part of its square.
    QVERIFY2(opaquePixels(picture) > picture.width() * picture.height() / 4, qPrintable(name));
}

void PicturesTest::statesLookDifferent()
{
    PictureStore store;
    addToolbarPictures(store);
    const QStringList states{"ListViewButtonImage", "ListViewButtonPressedImage", "ListViewButtonInactiveImage",
                             "ListViewButtonActiveImage"};
    for (int i = 0; i < states.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a picture with itself: four states
        // give six comparisons, made on the pixels.
        for (int j = i + 1; j < states.size(); ++j)
            QVERIFY2(store.picture(states.at(i)) != store.picture(states.at(j)), qPrintable(states.at(j)));
    }
    // Buttons differ by their glyph.
    QVERIFY(store.picture("PlusButtonImage") != store.picture("MinusButtonImage"));
}

void PicturesTest::drawnOnceAndKept()
{
    // Declared before the store because the drawing function held there refers to it.
    int drawn = 0;
    PictureStore store(2.0);
    store.addPicture("Dot", QSize(3, 2), [&drawn](QPainter &p, QSize) {
        ++drawn;
        // One unit square in the picture's own coordinates, which becomes 2 by 2 pixels at the
        // store's scale of 2.
        p.fillRect(QRect(0, 0, 1, 1), Qt::red);
    });
    const QImage first = store.picture("Dot");
    const QImage second = store.picture("Dot");
    QCOMPARE(drawn, 1);
    // Equal keys mean both results share the same image data; a second drawing with equal pixels
    // would have another key.
    QCOMPARE(first.cacheKey(), second.cacheKey());
    // Drawn at twice the resolution, the picture keeps its size on screen.
    QCOMPARE(first.size(), QSize(6, 4));
    QCOMPARE(first.deviceIndependentSize(), QSizeF(3, 2));
    // Pixel (1, 1) is the far corner of the scaled red square and (2, 0) the first one beyond it,
    // so together they show that the painter was scaled and that untouched pixels stay
    // transparent.
    QCOMPARE(first.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(qAlpha(first.pixel(2, 0)), 0);
}

void PicturesTest::unknownName()
{
    PictureStore store;
    addToolbarPictures(store);
    QVERIFY(store.picture("NoSuchImage").isNull());
    QVERIFY(!store.contains("NoSuchImage"));
    // Counted after the failed lookup, so this also shows that asking for an unknown name adds no
    // entry.
    QCOMPARE(store.names().size(), toolbarPictureNames().size());
}

void PicturesTest::contactSheet()
{
    const QString file = qEnvironmentVariable("LUMICORD_CONTACT_SHEET");
    // An unset variable and an empty one both read as empty, and either skips the test.
    if (file.isEmpty())
        QSKIP("set LUMICORD_CONTACT_SHEET to a PNG file to look at the pictures");
    PictureStore store;
    addToolbarPictures(store);
    writeContactSheet(store, file);
    QVERIFY(QFile::exists(file));
}

LUMICORD_TEST_MAIN_GUI(PicturesTest)
#include "tst_pictures.moc"
