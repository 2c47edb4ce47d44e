#include "library/SongRiff.h"
#include "riffpage/RiffPrinting.h"
#include "shell/PictureStore.h"

#include "TestMain.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace lumicord;

namespace {

// Pages of a PDF as written by Qt: one page object per page.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
};

void PrintingTest::pages_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("noteLines");
    QTest::addColumn<int>("printed");
    QTest::addColumn<bool>("moreThanOnePerSlot");

    QTest::newRow("short note alone") << QStringList{"Note"} << 3 << 1 << false;
    QTest::newRow("media only") << QStringList{"Audio", "Video", "LinkedFile"} << 3 << 0 << false;
    QTest::newRow("media before the first printed slot") << QStringList{"Audio", "Transcription"} << 3 << 1 << false;
    QTest::newRow("note, audio, transcription, video, note")
        << QStringList{"Note", "Audio", "Transcription", "Video", "Note"} << 3 << 3 << false;
    QTest::newRow("long notes and two transcriptions")
        << QStringList{"Note", "Transcription", "Transcription", "Note"} << 400 << 4 << true;
}

void PrintingTest::pages()
{
    QFETCH(QStringList, types);
    QFETCH(int, noteLines);
    QFETCH(int, printed);
    QFETCH(bool, moreThanOnePerSlot);

    SongRiff riff;
    for (const QString &type : types) {
        auto slot = std::make_shared<RiffSlot>();
        slot->Type = type;
        slot->Height = 160;
        slot->TranscriptionLineCount = 5;
        slot->TranscriptionClef = 1;
        slot->TranscriptionTimeSignatureUpper = 4;
        slot->TranscriptionTimeSignatureLower = 4;
        slot->TranscriptionKey = 1;
        riff.Slot.append(slot);
    }
    QTextDocument note;
    QStringList lines;
    for (int i = 0; i < noteLines; ++i)
        lines << QStringLiteral("Line %1 of the practice note").arg(i + 1);
    note.setPlainText(lines.join(QLatin1Char('\n')));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    note.setDefaultFont(font);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("riff.pdf"));
    PictureStore pictures;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter painter(&writer);
        QCOMPARE(printRiffSlots(painter, writer, riff, pictures, [&](int) { return &note; }), printed);
    }
    const int pages = pdfPages(pdf);
    if (moreThanOnePerSlot)
        QVERIFY2(pages > printed, qPrintable(QString::number(pages)));
    else
        QCOMPARE(pages, std::max(printed, 1)); // an empty job still has its one blank page
}

LUMICORD_TEST_MAIN_GUI(PrintingTest)
#include "tst_printing.moc"
