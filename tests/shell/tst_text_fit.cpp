// Every text of the small windows fits its place, measured with the font it is drawn in: the
// search criteria's captions beside their lists, the calendar's month and year between its arrows,
// the update window's replies in their labels, the About box's name before its "TM".

#include "platform/fakes/FakeDesktop.h"
#include "search/CalBlock.h"
#include "search/SearchCriteriaWindow.h"
#include "services/UpdateCheckReply.h"
#include "services/UpdateCheckWindow.h"
#include "shell/AboutBoxWindow.h"
#include "shell/FittingLabel.h"
#include "shell/PictureStore.h"
#include "shell/ShellPictures.h"
#include "shell/TextFit.h"

#include "TestMain.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace lumicord;

namespace {

// True when every line of `text` is as wide as `rect` at most and the lines are as high.
bool fits(const QString &text, const QFont &font, const QRect &rect, QString *why)
{
    // `split` keeps empty parts, so an empty text counts as one line of width 0. `why` is written
    // only on failure and is otherwise left as it was.
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > rect.width()) {
            *why = QStringLiteral("\"%1\" is %2 px wide in a %3 px place").arg(line).arg(metrics.horizontalAdvance(line)).arg(rect.width());
            return false;
        }
    }
    // Height is checked only from two lines on, by line spacing. A single line passes however low
    // the place is, which the row "a box lower than a line" relies on: its box is 3 px high.
    if (lines.size() > 1 && int(lines.size()) * metrics.lineSpacing() > rect.height()) {
        *why = QStringLiteral("%1 lines of \"%2\" in %3 px").arg(lines.size()).arg(text).arg(rect.height());
        return false;
    }
    return true;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: inside a
// helper it would end the helper and let the test run on. The do/while gives each use a `why` of
// its own, so it can stand several times in one body.
#define VERIFY_FITS(text, font, rect)                                                                                  \
    do {                                                                                                               \
        QString why;                                                                                                   \
        QVERIFY2(fits(text, font, rect, &why), qPrintable(why));                                                       \
    } while (false)

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void criteriaCaptionsStandBesideTheirLists()
    {
        PictureStore pictures;
        addShellPictures(pictures);
        SearchCriteriaWindow window(pictures, {});
        const QList<SearchCriteriaWindow::Caption> captions = window.captions();
        // The order of the groups matters as well as the sum of 36: the last loop takes the 16
        // characteristics from index 3 on, right after the first three captions.
        QCOMPARE(captions.size(), 3 + 16 + 3 + 12 + 2);
        for (const SearchCriteriaWindow::Caption &caption : captions) {
            VERIFY_FITS(caption.text, caption.font, caption.rect);
            QVERIFY(window.rect().contains(caption.rect));
            QVERIFY2(!caption.text.contains(QChar(0x2026)), qPrintable(caption.text)); // whole words, none cut
            // The geometry of a direct child is in the window's own coordinates, the same as the
            // caption rectangles, so the two can be compared as they are. Deeper children would be
            // relative to their own parents.
            for (const QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!qobject_cast<const QLabel *>(control))
                    QVERIFY2(!caption.rect.intersects(control->geometry()), qPrintable(caption.text));
            }
        }
        for (int i = 0; i < 16; ++i) {
            // `shown` is a copy because `replace` edits in place. Turning line breaks back into
            // spaces proves that wrapping a caption neither lost nor reordered a word.
            QString shown = captions.at(3 + i).text;
            QCOMPARE(shown.replace(QLatin1Char('\n'), QLatin1Char(' ')), SearchCriteriaWindow::characteristicTitles().at(i));
        }
    }

    void calendarTitleKeepsOffTheArrows_data()
    {
        QTest::addColumn<QDate>("date");
        // Each month is tried because the names differ in width, and the year's place has to stay
        // clear of the longest of them.
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("%d/2009", month) << QDate(2009, month, 1);
        QTest::newRow("year 9999") << QDate(9999, 9, 1);
        // A fifth digit gives the widest year tried here; it must still end before the right
        // arrow.
        QTest::newRow("year 10000") << QDate(10000, 12, 1);
    }
    void calendarTitleKeepsOffTheArrows()
    {
        QFETCH(QDate, date);
        CalBlock calendar;
        calendar.setIddate(date);
        // The layout is asked for with the calendar's own font, so the rectangles measured here
        // belong to the same font and date as the widget rendered below.
        const QList<CalBlock::TitleText> title = CalBlock::titleTexts(calendar.font(), date);
        QCOMPARE(title.size(), 2);
        const CalBlock::TitleText &month = title.at(0), &year = title.at(1);
        QCOMPARE(year.text, QString::number(date.year()));
        VERIFY_FITS(month.text, month.font, month.rect);
        VERIFY_FITS(year.text, year.font, year.rect);
        QVERIFY(month.rect.left() > 12); // after the left arrow
        // `QRect::right()` is the last column inside the rectangle (left + width - 1), so a strict
        // comparison means that month and year share no column.
        QVERIFY(month.rect.right() < year.rect.left());
        QVERIFY(year.rect.right() < CalBlock::RightArrowLeft);

        // On screen: nothing light (the title's white letters) over the right arrow's columns.
        QImage drawn(calendar.size(), QImage::Format_RGB32);
        // The image's pixels are uninitialised until `render` paints the widget over them, so this
        // has to come before any pixel is read.
        calendar.render(&drawn);
        for (int x = CalBlock::RightArrowLeft - 1; x < 169; ++x) {
            // White has a green value of 255, so a letter that strays here fails; 0x80 also
            // catches edge pixels that are at least half light. The scan starts one column before
            // the arrow.
            for (int y = 1; y < 20; ++y)
                QVERIFY2(qGreen(drawn.pixel(x, y)) < 0x80, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }

    void updateRepliesStayInTheirLabels_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("a version") << "1.0.0";
        QTest::newRow("a newer version") << "1.0.1\n";
        QTest::newRow("a 404 page") << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>404 Not "
                                       "Found</title>\n</head><body>\n<h1>Not Found</h1>\n<p>The requested URL was not "
                                       "found on this server.</p>\n</body></html>\n";
        // 10,485,760 characters with no place to break at: the label has to cut the text itself,
        // as no word wrap can help.
        QTest::newRow("10 MB without a space") << QString(10 * 1024 * 1024, QLatin1Char('x'));
        QTest::newRow("a version of 10 MB") << QString(10 * 1024 * 1024, QLatin1Char('9'));
        // Each of the 20 spaces becomes the word and a space. The inserted spaces are not replaced
        // again, so the result is 20 words.
        QTest::newRow("long words") << QString(20, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("Incomprehensibilities "));
    }
    void updateRepliesStayInTheirLabels()
    {
        QFETCH(QString, reply);
        PictureStore pictures;
        addShellPictures(pictures);
        FakeDesktop desktop;
        UpdateCheckWindow window(pictures, desktop, QUrl());
        // The handler is called directly, so no network is needed. The status is 200 for every
        // row, the error page included, which leaves the reply's text as the only difference.
        window.TCPSocket1_PageReceived(200, reply);
        // `text()` holds the whole outcome even when the label draws less of it; what is really
        // drawn is `shownText()`, measured below.
        QCOMPARE(window.BigText->text(), updateCheckOutcome(200, reply, ownVersionNumber()).bigText);
        for (const FittingLabel *label : {window.BigText, window.SmallText}) {
            VERIFY_FITS(label->shownText(), label->font(), label->contentsRect());
            QVERIFY(window.rect().contains(label->geometry()));
        }
        QVERIFY(!window.BigText->geometry().intersects(window.SmallText->geometry()));
        // The note ("Your software is up to date.", or the failed check's hint) is shown whole.
        QCOMPARE(window.SmallText->shownText().replace(QLatin1Char('\n'), QLatin1Char(' ')), window.SmallText->text());

    }

    void textFittingBoxCutsWhatDoesNotFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits on one line") << "Up to date." << QSize(300, 20) << false;
        QTest::newRow("wraps to two") << "one two three four five six" << QSize(120, 40) << false;
        // Such a word has to be broken inside, over several lines, and still counts as uncut
        // because 200 px leave room for all of them.
        QTest::newRow("a word wider than the line") << QString(60, QLatin1Char('w')) << QSize(100, 200) << false;
        QTest::newRow("more lines than fit") << QString(300, QLatin1Char('w')) << QSize(100, 30) << true;
        QTest::newRow("a box lower than a line") << "one two three" << QSize(40, 3) << true;
    }
    void textFittingBoxCutsWhatDoesNotFit()
    {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(bool, cut);
        QFont font;
        // A size in pixels keeps the boxes of the rows meaningful whatever the screen's resolution
        // is; a point size would scale with it.
        font.setPixelSize(13);
        const QString shown = textFittingBox(text, font, box);
        VERIFY_FITS(shown, font, QRect(QPoint(), box));
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        // A line break may replace a space or fall inside a word, so both are removed before
        // comparing: every other character must still be there, in order.
        if (!cut)
            QCOMPARE(QString(shown).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }

    void aboutBoxNameEndsBeforeItsMark()
    {
        PictureStore pictures;
        addShellPictures(pictures);
        AboutBoxWindow box(pictures);
        const QLabel *name = box.StaticText1;
        const QLabel *mark = box.StaticText2;
        const QFontMetrics nameMetrics(name->font());
        const int advance = nameMetrics.horizontalAdvance(name->text());
        // The text is taken as centred in its label: in a label 200 px wide at x 10, an advance of
        // 150 starts at 10 + 25 = 35.
        const int textLeft = name->x() + (name->width() - advance) / 2;
        // The ink of the last letter can reach past the advance, so the larger of the two counts.
        // The 1 turns the last inked column into the first free one.
        const int inkRight = textLeft + std::max(advance, nameMetrics.boundingRect(name->text()).right() + 1);
        QVERIFY2(inkRight < mark->x(), qPrintable(QStringLiteral("name ends at %1, TM starts at %2").arg(inkRight).arg(mark->x())));
        // A name wider than its label would give a negative margin and start left of it.
        QVERIFY(textLeft >= name->x());
        for (const QLabel *label : box.findChildren<QLabel *>()) {
            VERIFY_FITS(label->text(), label->font(), label->geometry());
            QVERIFY(box.rect().contains(label->geometry()));
        }
    }
};

LUMICORD_TEST_MAIN_WIDGETS(TextFitTest)
#include "tst_text_fit.moc"
