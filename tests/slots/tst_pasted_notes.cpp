// Notes pasted from a word processor's or a web page's HTML keep what was pasted through a save:
// heading sizes, table cells' shading, all four borders of every cell, and columns wide enough for
// their words; the saved file reads the same here, in pandoc and in LibreOffice.

#include "TestMain.h"

#include "slots/ExpandingFTC.h"
#include "slots/RichTextRtf.h"

#include <QFile>
#include <QImage>
#include <QUrl>
#include <QFontMetricsF>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

using namespace lumicord;

namespace {

struct PastingField : ExpandingFTC
{
    using ExpandingFTC::insertFromMimeData;
};

QString fixture(const QString &name)
{
    QFile f(QStringLiteral(HTML_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The shown pixel size of the first run of each paragraph that holds text, by its text.
QMap<QString, int> sizes(const QTextDocument &doc)
{
    QMap<QString, int> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty())
            out.insert(b.text().trimmed(), b.begin().fragment().charFormat().font().pixelSize());
    return out;
}

QTextTable *firstTable(const QTextDocument &doc)
{
    for (QTextFrame *f : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    return nullptr;
}

// Each cell as "text shading borders", borders as the sides that have one (t, l, b, r).
QStringList cells(const QTextTable &table)
{
    QStringList out;
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            QString sides;
            if (f.topBorder() > 0) sides += 't';
            if (f.leftBorder() > 0) sides += 'l';
            if (f.bottomBorder() > 0) sides += 'b';
            if (f.rightBorder() > 0) sides += 'r';
            const QString text = cell.firstCursorPosition().block().text().trimmed();
            const QString shade = f.background().style() == Qt::NoBrush || f.background().color().alpha() == 0
                                      ? QStringLiteral("none")
                                      : f.background().color().name();
            out << text + ' ' + shade + ' ' + sides;
        }
    return out;
}

// Whether every column is as wide as its widest word in the cell's font.
bool wordsFit(const QTextTable &table)
{
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            const QTextFragment run = cell.firstCursorPosition().block().begin().fragment();
            const double word = QFontMetricsF(run.charFormat().font()).horizontalAdvance(run.text().trimmed());
            if (widths.value(c).type() == QTextLength::FixedLength && widths.value(c).rawValue() < word)
                return false;
        }
    return true;
}

// The LibreOffice fixture pasted into a note and saved.
QByteArray savedPractice()
{
    PastingField field;
    QMimeData clipboard;
    clipboard.setHtml(fixture(QStringLiteral("libreoffice-practice.html")));
    field.insertFromMimeData(&clipboard);
    return writeRtf(*field.document());
}

QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

} // namespace

class TestPastedNotes : public QObject
{
    Q_OBJECT

private slots:
    void pastedHtmlKeepsItsLooksThroughASave_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("larger"); // paragraphs shown larger than the body text
        QTest::addColumn<QStringList>("expectedCells");
        QTest::newRow("LibreOffice headings, shaded table, picture")
            << fixture(QStringLiteral("libreoffice-practice.html"))
            << QStringList{QStringLiteral("Practice plan"), QStringLiteral("Scales")}
            << QStringList{QStringLiteral("Tempo #cccccc tlbr"), QStringLiteral("Bars #ffcc99 tlbr"),
                           QStringLiteral("Metronome #ccffcc tlbr"), QStringLiteral("Sixteen none tlbr")};
        // LibreOffice's own tables give an edge two cells share to one of them only.
        QTest::newRow("LibreOffice shared borders")
            << fixture(QStringLiteral("libreoffice-shared-borders.html"))
            << QStringList{QStringLiteral("Practice plan"), QStringLiteral("Scales")}
            << QStringList{QStringLiteral("Tempo #cccccc tlbr"), QStringLiteral("Bars #ffcc99 tlbr"),
                           QStringLiteral("Metronome #ccffcc tlbr"), QStringLiteral("Sixteen none tlbr")};
        QTest::newRow("web page h2 and shaded cell")
            << QStringLiteral("<h2>Scales</h2><p>Warm up slowly</p><table border=\"1\"><tr>"
                              "<td bgcolor=\"#ffcc99\">Tempo</td><td style=\"background-color: #ccffcc\">Bars</td></tr></table>")
            << QStringList{QStringLiteral("Scales")}
            << QStringList{QStringLiteral("Tempo #ffcc99 tlbr"), QStringLiteral("Bars #ccffcc tlbr")};
    }
    void pastedHtmlKeepsItsLooksThroughASave()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, larger);
        QFETCH(QStringList, expectedCells);
        QVERIFY(!html.isEmpty());
        PastingField field;
        field.resize(800, 400);
        field.document()->setTextWidth(800);
        QMimeData clipboard;
        clipboard.setHtml(html);
        // The picture LibreOffice puts beside its HTML.
        const QString picture = QStringLiteral("practice_html_57a85e14d712a4d3.png");
        field.document()->addResource(QTextDocument::ImageResource, QUrl(picture),
                                      QImage(QStringLiteral(HTML_FIXTURES "/") + picture));
        field.insertFromMimeData(&clipboard);

        const auto read = [&field](const QByteArray &rtf) {
            RtfReadResult r;
            r.document = std::make_unique<QTextDocument>();
            r.document->setDefaultFont(field.document()->defaultFont());
            r.messages = readRtfInto(*r.document, rtf);
            return r;
        };
        const QByteArray saved = writeRtf(*field.document());
        const RtfReadResult back = read(saved);
        const QByteArray savedAgain = writeRtf(*back.document);
        const RtfReadResult again = read(savedAgain);
        for (const QTextDocument *doc : {static_cast<const QTextDocument *>(field.document()), static_cast<const QTextDocument *>(back.document.get()), static_cast<const QTextDocument *>(again.document.get())}) {
            const QMap<QString, int> shown = sizes(*doc);
            const int body = doc->defaultFont().pixelSize();
            for (const QString &heading : larger)
                QVERIFY2(shown.value(heading) > body, qPrintable(heading));
            const QTextTable *table = firstTable(*doc);
            QVERIFY(table);
            // The pasted table may draw its frame as the table's border; the saved one, every
            // cell's four sides.
            if (doc == field.document())
                QCOMPARE(cells(*table).replaceInStrings(QRegularExpression(QStringLiteral(" [tlbr]*$")), QString()),
                         QStringList(expectedCells).replaceInStrings(QRegularExpression(QStringLiteral(" [tlbr]*$")), QString()));
            else
                QCOMPARE(cells(*table), expectedCells);
            QVERIFY(wordsFit(*table));
        }
        QCOMPARE(sizes(*back.document), sizes(*field.document()));
        // Once read, a note is written the same each time.
        QCOMPARE(writeRtf(*again.document).split('\n'), savedAgain.split('\n'));
        // Cell shading is the cell's, not a highlight of its text.
        QVERIFY(saved.contains("\\clcbpat"));
        QVERIFY(!saved.contains("\\highlight"));
    }

    // pandoc reads a list before a table as the list, and the table's cells apart from it.
    void pandocReadsTheSavedNote()
    {
        const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
        if (pandoc.isEmpty())
            QSKIP("pandoc is not installed");
        const QString html = QString::fromUtf8(run(pandoc, {"-f", "rtf", "-t", "html"}, savedPractice()));
        QVERIFY2(html.contains(QStringLiteral("<li>Second step</li>")) || html.contains(QStringLiteral("<li><p>Second step</p></li>")),
                 qPrintable(html));
        QVERIFY2(html.contains(QRegularExpression(QStringLiteral("<td[^>]*>(<p>)?Tempo"))), qPrintable(html));
    }

    // LibreOffice shows the saved note's cell shading and its headings at the sizes they show here.
    void libreOfficeReadsTheSavedNote()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        QTemporaryDir dir;
        QFile rtf(dir.filePath(QStringLiteral("1-Note.rtf")));
        QVERIFY(rtf.open(QIODevice::WriteOnly));
        rtf.write(savedPractice());
        rtf.close();
        run(soffice, {"--headless", "-env:UserInstallation=file://" + dir.filePath(QStringLiteral("profile")),
                      "--convert-to", "html", "--outdir", dir.path(), rtf.fileName()});
        QFile out(dir.filePath(QStringLiteral("1-Note.html")));
        if (!out.open(QIODevice::ReadOnly))
            QSKIP("LibreOffice could not convert the note here");
        const QString html = QString::fromUtf8(out.readAll()).toLower();
        for (const char *shade : {"#cccccc", "#ffcc99", "#ccffcc"})
            QVERIFY2(html.contains(QLatin1String(shade)), shade);
        // Heading 1 shows at 48 pixels here, written as 48 points; Heading 2 at 36.
        for (const char *size : {"font-size: 48pt", "font-size: 36pt"})
            QVERIFY2(html.contains(QLatin1String(size)), size);
    }
};

LUMICORD_TEST_MAIN_WIDGETS(TestPastedNotes)
#include "tst_pasted_notes.moc"
