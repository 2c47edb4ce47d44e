#include "shell/Gradient.h"

#include "TestMain.h"

#include <QImage>
#include <QPainter>

using namespace lumicord;

namespace {

constexpr QRgb Background = 0xff123456;

// The colour of each row of a band painted into an image 5 wide and `rows` high; rows left
// untouched show the background.
QList<QRgb> paintBand(int rows, int top, int height, QRgb start, QRgb end, QRgb edge, QColor *penAfter = nullptr)
{
    QImage image(5, rows, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    GlobalFunctions::gradient(painter, top, height, start, end, edge);
    if (penAfter)
        *penAfter = painter.pen().color();
    painter.end();
    QList<QRgb> colors;
    for (int y = 0; y < rows; ++y) {
        // Every line runs across the whole width: a row of mixed colours reads as black.
        bool even = true;
        for (int x = 1; x < image.width(); ++x)
            even = even && image.pixel(x, y) == image.pixel(0, y);
        colors << (even ? image.pixel(0, y) : qRgb(0, 0, 0));
    }
    return colors;
}

} // namespace

class GradientTest : public QObject {
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void endsWithTheEdgeColour();
};

void GradientTest::rows_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRgb>>("expected"); // rows 0 to 5

    // From black to 200, 100, 50, each component cut to its whole part; the edge line white.
    const QRgb edge = 0xffffffff;
    QTest::newRow("four steps") << 1 << 4
                                << QList<QRgb>{Background, edge, qRgb(50, 25, 12), qRgb(100, 50, 25),
                                               qRgb(150, 75, 37), qRgb(200, 100, 50)};
    QTest::newRow("height 0: the edge line alone") << 2 << 0
                                                   << QList<QRgb>{Background, Background, edge, Background,
                                                                  Background, Background};
    QTest::newRow("negative height: the edge line alone") << 3 << -2
                                                          << QList<QRgb>{Background, Background, Background, edge,
                                                                         Background, Background};
    QTest::newRow("bottom line below the area is clipped") << 2 << 4
                                                           << QList<QRgb>{Background, Background, edge,
                                                                          qRgb(50, 25, 12), qRgb(100, 50, 25)};
}

void GradientTest::rows()
{
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(QList<QRgb>, expected);

    const QList<QRgb> painted = paintBand(int(expected.size()), top, height, 0xff000000, 0xffc86432, 0xffffffff);
    QCOMPARE(painted.size(), expected.size());
    for (int y = 0; y < expected.size(); ++y)
        QVERIFY2(painted.at(y) == expected.at(y), qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                                                 .arg(y)
                                                                 .arg(painted.at(y), 8, 16)
                                                                 .arg(expected.at(y), 8, 16)));
}

void GradientTest::endsWithTheEdgeColour()
{
    // A band 32 high from y 10: lines 10 to 42, the first in the edge colour, the last the end colour;
    // a component equal in both colours stays exactly that in every line.
    QColor pen;
    const QList<QRgb> painted = paintBand(45, 10, 32, qRgb(10, 77, 0), qRgb(250, 77, 255), qRgb(1, 2, 3), &pen);
    QCOMPARE(painted.at(9), Background);
    QCOMPARE(painted.at(10), qRgb(1, 2, 3));
    QCOMPARE(painted.at(11), qRgb(17, 77, 7)); // whole parts of 17.5 and 7.97
    QCOMPARE(painted.at(42), qRgb(250, 77, 255));
    QCOMPARE(painted.at(43), Background);
    for (int y = 11; y <= 42; ++y)
        QCOMPARE(qGreen(painted.at(y)), 77);
    QCOMPARE(pen, QColor(1, 2, 3));
}

LUMICORD_TEST_MAIN_GUI(GradientTest)
#include "tst_gradient.moc"
