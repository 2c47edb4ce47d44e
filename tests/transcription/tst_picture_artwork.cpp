#include "shell/PictureStore.h"
#include "transcription/render/TranscriptionPictures.h"

#include "TestMain.h"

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
        "SlideFromBelowImage", "SlideFromAboveImage", "DownPickImage", "UpPickImage", "FermataImage", "VibratoImage",
        "TrillImage", "DotDragImage", "trebleClef", "bassClef", "TabulatureClefImage",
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

LUMICORD_TEST_MAIN_GUI(PictureArtworkTest)
#include "tst_picture_artwork.moc"
