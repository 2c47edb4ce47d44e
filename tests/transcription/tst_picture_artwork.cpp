#include "shell/PictureStore.h"
#include "transcription/render/ControlPictures.h"
#include "transcription/render/ToolPaletteTable.h"
#include "transcription/render/TranscriptionPictures.h"

#include "TestMain.h"

#include <QPainter>

using namespace lumicord;

namespace {

bool inked(const QImage &image, QPoint logical)
{
    const qreal r = image.devicePixelRatio();
    const QPoint device(int(logical.x() * r), int(logical.y() * r));
    return image.rect().contains(device) && qAlpha(image.pixel(device)) > 128;
}

int inkedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

// The logical bounds of the pixels of `image` inside `area` (logical, the whole image when null)
// whose ink reaches `minAlpha`; null when there are none.
QRectF inkBounds(const QImage &image, int minAlpha = 128, QRect area = {}, bool darkOnly = false)
{
    const qreal r = image.devicePixelRatio();
    const QRect device = area.isNull() ? image.rect()
                                       : QRect(QPoint(int(area.x() * r), int(area.y() * r)), area.size() * r) & image.rect();
    QRect found;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) >= minAlpha && (!darkOnly || qGray(pixel) < 0x60))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isNull() ? QRectF() : QRectF(found.x() / r, found.y() / r, found.width() / r, found.height() / r);
}

QImage storePicture(const char *name, qreal ratio)
{
    PictureStore store(ratio);
    addTranscriptionPictures(store);
    return store.picture(QLatin1String(name));
}

// The names under which the drawing code asks for its pictures.
QStringList namedPictures()
{
    QStringList names{
        "WholeNoteImage", "XNoteHead", "WholeSlashNoteImage", "NoteHeadImage", "HalfNoteHeadImage", "SlashNoteHead",
        "HalfSlashHeadImage", "WholeRestImage", "HalfRestImage", "QuarterRestImage", "EighthRestImage",
        "SixteenthRestImage", "ThirtysecondRestImage", "BarLineImage", "BarLine4Image", "BarLine6Image",
        "BarLine7Image", "RepeatMeasureImage", "XNoteTabImage", "EigthNoteFlagImage", "EigthNoteFlagInvertedImage",
        "SixteenthNoteFlagImage", "SixteenthNoteFlagInvertedImage", "ThirtySecondNoteFlagImage",
        "ThirtySecondNoteFlagInvertedImage", "TieUpperShortImage", "TieUpperLongImage", "TieLowerShortImage",
        "TieLowerLongImage", "SharpImage", "FlatImage", "NaturalImage", "AccentImage", "BendUpQuarterImage",
        "BendUpHalfImage", "BendUpFullImage", "BendDownQuarterImage", "BendDownHalfImage", "BendDownFullImage",
        "SlideFromBelowImage", "SlideFromAboveImage", "DownPickImage", "UpPickImage", "FermataImage",
        "FermataBelowImage", "VibratoImage", "TrillImage", "StaccatoImage", "DotDragImage", "trebleClef", "bassClef", "TabulatureClefImage",
        "TranscriptionStaffControlImage", "TranscriptionStaffControlDisabledImage",
        "TranscriptionCleffControlTabulature", "TranscriptionClefControlTrebleImage",
        "TranscriptionClefControlBassImage", "TranscriptionGenericPopupImage", "TranscriptionKeyControlGMajorImage",
        "TranscriptionKeyControlDMajorImage", "TranscriptionKeyControlAMajorImage",
        "TranscriptionKeyControlEMajorImage", "TranscriptionKeyControlBMajorImage",
        "TranscriptionKeyControlFSharpMajorImage", "TranscriptionKeyControlCSharpMajorImage",
        "TranscriptionKeyControlFMajorImage", "TranscriptionKeyControlBbMajorImage",
        "TranscriptionKeyControlEbMajorImage", "TranscriptionKeyControlAbMajorImage",
        "TranscriptionKeyControlDbMajorImage", "TranscriptionKeyControlGbMajorImage",
        "TranscriptionKeyControlCbMajorImage", "TranscriptionTimeSignatureControlImage",
        "TranscriptionGenericDisabledImage", "TranscriptionGenericPopupPressedImage",
        "TranscriptionTimeSignaturePressedLeftImage", "TranscriptionTimeSignaturePressedRightImage",
        "TranscriptionPaletteNotesImage", "TranscriptionPaletteStdNotation2Image",
        "TranscriptionPaletteStdNotation3Image", "TranscriptionPalette4", "TranscriptionPaletteFrets0Image",
        "TranscriptionPaletteFrets12Image", "TranscriptionPaletteTab3", "TranscriptionToolPalettePressedLeftImage",
        "TranscriptionToolPalettePressedRightImage", "TranscriptionBarControlAutoImage",
        "TranscriptionBarControlManualImage", "TranscriptionBeamControlUnbeamedImage",
        "TranscriptionBeamControlBeatImage", "TranscriptionBeamControlHalfBarImage",
        "TranscriptionBeatControlUnsplitImage", "TranscriptionBeatControlSplitImage"};
    for (const char *value : {"Half", "Quarter", "Eigth", "Sixteenth", "ThirtySecond"}) {
        for (const char *look : {"", "X", "Slash"}) {
            names << QStringLiteral("%1%2NoteImage").arg(QLatin1String(value), QLatin1String(look))
                  << QStringLiteral("%1%2NoteInvertedImage").arg(QLatin1String(value), QLatin1String(look));
        }
    }
    for (int lines = 4; lines <= 7; ++lines)
        names << QStringLiteral("RepeatLeft%1Line").arg(lines) << QStringLiteral("RepeatRight%1Line").arg(lines);
    for (int fret = 0; fret <= 26; ++fret)
        names << QStringLiteral("Fret%1Image").arg(fret);
    return names;
}

} // namespace

class PictureArtworkTest : public QObject {
    Q_OBJECT
private slots:
    void everyNamedPictureIsDrawn();
    void pictures_data();
    void pictures();
    void stripPicturesKeepTheStripRules();
    void downFlagsStopShortOfTheHead_data();
    void downFlagsStopShortOfTheHead();
    void headsShareOneSize_data();
    void headsShareOneSize();
    void smallMarksAreLegible_data();
    void smallMarksAreLegible();
    void halfXPaletteCellShowsARing_data();
    void halfXPaletteCellShowsARing();
};

void PictureArtworkTest::everyNamedPictureIsDrawn()
{
    QStringList listed;
    for (const TranscriptionPictureInfo &info : transcriptionPictureList())
        listed << info.name;
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    const QStringList names = namedPictures();
    for (const QString &name : names)
        QVERIFY2(listed.contains(name), qPrintable(name));
    QCOMPARE(listed.size(), names.size());
}

void PictureArtworkTest::pictures_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// Every picture is drawn at the store's pixel ratio with its size, has ink, and holds the element
// where its anchor says: a black head on the anchor of every black-headed note and X note, the
// bar line down the whole picture, flags against the stem.
void PictureArtworkTest::pictures()
{
    QFETCH(qreal, ratio);
    PictureStore store(ratio);
    addTranscriptionPictures(store);
    const QHash<QString, QSize> sizes{{"trebleClef", {40, 93}},
                                      {"bassClef", {39, 48}},
                                      {"TranscriptionBarControlAutoImage", {55, 31}},
                                      {"TranscriptionGenericPopupImage", {55, 31}},
                                      {"TranscriptionPaletteNotesImage", {486, 32}},
                                      {"TranscriptionPaletteTab3", {486, 32}}};
    for (const TranscriptionPictureInfo &info : transcriptionPictureList()) {
        const QImage image = store.picture(info.name);
        QVERIFY2(!image.isNull(), qPrintable(info.name));
        QCOMPARE(image.size(), info.size * ratio);
        QCOMPARE(image.deviceIndependentSize().toSize(), info.size);
        QVERIFY2(inkedPixels(image) > 0, qPrintable(info.name));
        if (sizes.contains(info.name))
            QCOMPARE(info.size, sizes.value(info.name));
        const bool noteWithBlackHead = (info.name.contains(QLatin1String("NoteImage"))
                                        || info.name.contains(QLatin1String("NoteInvertedImage")))
            && !info.name.startsWith(QLatin1String("Half")) && !info.name.contains(QLatin1String("Slash"))
            && !info.name.startsWith(QLatin1String("Whole"));
        if (noteWithBlackHead || info.name == QLatin1String("NoteHeadImage") || info.name == QLatin1String("XNoteHead")) {
            QVERIFY(info.anchor);
            QVERIFY2(inked(image, *info.anchor + QPoint(1, 0)), qPrintable(info.name));
        }
        if (info.name.startsWith(QLatin1String("BarLine"))) {
            for (int y = 0; y < info.size.height(); ++y)
                QVERIFY2(inked(image, QPoint(info.anchor->x() + 1, y)), qPrintable(info.name));
        }
        // The stem's end lies 6 pixels above an up flag and 2 pixels above a down flag's bottom.
        if (info.name.endsWith(QLatin1String("FlagImage")))
            QVERIFY2(inked(image, QPoint(1, 8)), qPrintable(info.name));
        if (info.name.endsWith(QLatin1String("FlagInvertedImage")))
            QVERIFY2(inked(image, QPoint(1, info.size.height() - 2 - 8)), qPrintable(info.name));
    }
}

// The strip's pictures are drawn with their top on the strip's top; its black and light rules in
// the top two rows show through them.
void PictureArtworkTest::stripPicturesKeepTheStripRules()
{
    PictureStore store;
    addTranscriptionPictures(store);
    int checked = 0;
    for (const TranscriptionPictureInfo &info : transcriptionPictureList()) {
        if (!info.name.startsWith(QLatin1String("Transcription")))
            continue;
        const QImage image = store.picture(info.name);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(info.name));
        }
        ++checked;
    }
    QCOMPARE(checked, 41);
}

void PictureArtworkTest::downFlagsStopShortOfTheHead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("headBottom"); // the row under the head, in the picture
    QTest::addColumn<int>("flagLeft");   // the first column right of the stem
    QTest::addColumn<qreal>("ratio");

    for (qreal ratio : {1.0, 2.0}) {
        const QByteArray at = ratio == 1 ? " 1x" : " 2x";
        // The head's point lies at (18, 6); the head covers the rows up to 11 and the stem the
        // columns 12 and 13.
        for (const char *value : {"Eigth", "Sixteenth", "ThirtySecond"}) {
            QTest::newRow(QByteArray(value).append(" note").append(at))
                << QStringLiteral("%1NoteInvertedImage").arg(QLatin1String(value)) << 12 << 14 << ratio;
        }
        // A group's flag: the stem's end lies 4 rows above the picture's bottom and the head's centre
        // 4 spaces above it (5 with 32nds).
        for (const auto &[name, stem] : {std::pair{"EigthNoteFlagInvertedImage", 48},
                                         std::pair{"SixteenthNoteFlagInvertedImage", 48},
                                         std::pair{"ThirtySecondNoteFlagInvertedImage", 60}}) {
            const int height = storePicture(name, 1).deviceIndependentSize().toSize().height();
            QTest::newRow(QByteArray(name).append(at)) << QString::fromLatin1(name) << height - 4 - stem + 6 << 0 << ratio;
        }
    }
}

// A down stem's flags rise over its head; they end about a space short of it, so that the note
// never reads as a closed loop.
void PictureArtworkTest::downFlagsStopShortOfTheHead()
{
    QFETCH(QString, name);
    QFETCH(int, headBottom);
    QFETCH(int, flagLeft);
    QFETCH(qreal, ratio);
    PictureStore store(ratio);
    addTranscriptionPictures(store);
    const QImage image = store.picture(name);
    const QSize size = image.deviceIndependentSize().toSize();
    const QRectF flags = inkBounds(image, 64, QRect(flagLeft, std::max(0, headBottom), size.width() - flagLeft,
                                                    size.height() - std::max(0, headBottom)));
    QVERIFY(!flags.isNull());
    QVERIFY2(flags.top() - headBottom >= 10, qPrintable(QStringLiteral("gap %1").arg(flags.top() - headBottom)));
}

void PictureArtworkTest::headsShareOneSize_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// Black, half and whole heads have one outline; a whole note, drawn 9 pixels left of its point
// alone and 8 in a chord, stays within half a pixel of the middle of its ledger line, which runs
// from 10 left to 10 right of the point.
void PictureArtworkTest::headsShareOneSize()
{
    QFETCH(qreal, ratio);
    const QRectF black = inkBounds(storePicture("NoteHeadImage", ratio)).translated(-8, 0);
    const QRectF half = inkBounds(storePicture("HalfNoteHeadImage", ratio)).translated(-8, 0);
    const QRectF whole = inkBounds(storePicture("WholeNoteImage", ratio));
    QCOMPARE(half.size(), black.size());
    QCOMPARE(whole.size(), black.size());
    // A half head's rim is as dark as the black head's edge: its inked pixels span the same rows.
    QCOMPARE(inkBounds(storePicture("HalfNoteHeadImage", ratio), 224).height(),
             inkBounds(storePicture("NoteHeadImage", ratio), 224).height());
    const double ledgerMiddle = 0.5;
    for (int offset : {-9, -8}) {
        const double middle = whole.center().x() + offset;
        QVERIFY2(std::abs(middle - ledgerMiddle) <= 0.5, qPrintable(QStringLiteral("%1: %2").arg(offset).arg(middle)));
    }
}

void PictureArtworkTest::smallMarksAreLegible_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("height"); // at least, of the nearly black pixels

    QTest::newRow("accent") << "AccentImage" << QRect(0, 0, 10, 7) << 5;
    // The amounts stand right of the arrows, from column 13.
    QTest::newRow("bend up a quarter") << "BendUpQuarterImage" << QRect(13, 0, 17, 26) << 9;
    QTest::newRow("bend up a half") << "BendUpHalfImage" << QRect(13, 0, 17, 26) << 9;
    QTest::newRow("bend down a quarter") << "BendDownQuarterImage" << QRect(13, 0, 17, 22) << 9;
    QTest::newRow("bend down a half") << "BendDownHalfImage" << QRect(13, 0, 17, 22) << 9;
}

// At the smallest size the marks read in black, not grey, and the bend amounts' figures are tall
// enough to tell apart.
void PictureArtworkTest::smallMarksAreLegible()
{
    QFETCH(QString, name);
    QFETCH(QRect, area);
    QFETCH(int, height);
    const QImage image = storePicture(name.toLatin1().constData(), 1);
    const QRectF dark = inkBounds(image, 224, area);
    QVERIFY(!dark.isNull());
    QVERIFY2(dark.height() >= height, qPrintable(QStringLiteral("%1 rows").arg(dark.height())));
    if (name == QLatin1String("AccentImage")) {
        // Every column of the wedge but its tip holds a nearly black pixel.
        for (int x = 1; x < 8; ++x)
            QVERIFY2(!inkBounds(image, 224, QRect(x, 0, 1, 7)).isNull(), qPrintable(QString::number(x)));
    }
}

void PictureArtworkTest::halfXPaletteCellShowsARing_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

// The palette's half X note has a head larger than the quarter's, with light pixels inside its ring:
// it never reads as a quarter note with a dot.
void PictureArtworkTest::halfXPaletteCellShowsARing()
{
    QFETCH(qreal, ratio);
    PictureStore store(ratio);
    addTranscriptionPictures(store);
    auto cellOf = [](const char *kind, int &bank) {
        for (bank = 0; bank < ToolPaletteBankCount; ++bank) {
            for (int cell = 1; cell <= ToolPaletteCellCount; ++cell) {
                if (toolPaletteEntry(true, bank, cell)->objectType == QLatin1String(kind))
                    return cell;
            }
        }
        return 0;
    };
    // The head: the lowest third of the cell's glyph.
    auto head = [&](const char *kind, QImage &image) {
        int bank = 0;
        const int cell = cellOf(kind, bank);
        image = store.picture(*toolPalettePictureName(true, bank));
        const QRect box = EditingStrip::toolPaletteCellRect(cell).adjusted(2, 2, -2, -2);
        const QRectF glyph = inkBounds(image, 160, box, true);
        const int top = int(glyph.bottom() - glyph.height() / 3);
        return inkBounds(image, 160, QRect(box.left(), top, box.width(), int(std::ceil(glyph.bottom())) - top), true);
    };
    QImage quarterBank;
    QImage halfXBank;
    const QRectF quarter = head("Quarter Note", quarterBank);
    const QRectF halfX = head("Half X Note", halfXBank);
    QVERIFY(halfX.width() >= quarter.width() + 1);
    int light = 0;
    const QRect device(QPoint(int(halfX.left() * ratio), int(halfX.top() * ratio)), halfX.size().toSize() * ratio);
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x)
            light += qGray(halfXBank.pixel(x, y)) > 0xc0;
    }
    QVERIFY2(light >= 4 * ratio * ratio, qPrintable(QStringLiteral("%1 light pixels").arg(light)));
}

LUMICORD_TEST_MAIN_GUI(PictureArtworkTest)
#include "tst_picture_artwork.moc"
