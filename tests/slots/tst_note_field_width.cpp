#include "TestMain.h"

#include "slots/ExpandingFTC.h"

#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace lumicord;

namespace {

// Text long enough to wrap into many lines at any of the widths below.
QString longNote()
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("the quick brown fox jumps over the lazy dog %1 ").arg(i);
    return text;
}

// The height the field's text takes when laid out afresh at `width`.
double freshHeight(const ExpandingFTC &field, int width)
{
    const std::unique_ptr<QTextDocument> copy(field.document()->clone());
    copy->setTextWidth(width);
    return copy->size().height();
}

} // namespace

class NoteFieldWidthTest : public QObject {
    Q_OBJECT
private slots:
    void textFollowsTheFieldsWidth_data();
    void textFollowsTheFieldsWidth();
};

void NoteFieldWidthTest::textFollowsTheFieldsWidth_data()
{
    QTest::addColumn<int>("readWidth");
    QTest::addColumn<int>("widthBeforeShown");
    QTest::addColumn<int>("widthAfterShown");
    QTest::newRow("shown at the width it was read at") << 400 << 400 << 400;
    QTest::newRow("narrower once shown") << 400 << 400 << 250;
    QTest::newRow("wider once shown") << 400 << 400 << 600;
    QTest::newRow("resized while hidden") << 400 << 300 << 300;
    QTest::newRow("resized while hidden, then again") << 400 << 300 << 500;
}

// A note is laid out at the field's width when it is read; showing the field keeps that layout,
// and any later change of width lays the text out at the new width.
void NoteFieldWidthTest::textFollowsTheFieldsWidth()
{
    QFETCH(int, readWidth);
    QFETCH(int, widthBeforeShown);
    QFETCH(int, widthAfterShown);
    QWidget page;
    page.resize(800, 2000);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *field = new ExpandingFTC(&page);
    field->hide();
    field->resize(readWidth, 38);
    field->document()->setTextWidth(readWidth);
    field->setPlainText(longNote());
    const double readHeight = field->document()->size().height();
    QCOMPARE(readHeight, freshHeight(*field, readWidth));
    field->resize(widthBeforeShown, int(readHeight) + 10);
    field->show();
    QCoreApplication::processEvents();
    QCOMPARE(field->viewport()->width(), widthBeforeShown);
    QCOMPARE(field->document()->textWidth(), double(widthBeforeShown));
    QCOMPARE(field->document()->size().height(), freshHeight(*field, widthBeforeShown));
    field->resize(widthAfterShown, field->height());
    QCoreApplication::processEvents();
    QCOMPARE(field->document()->textWidth(), double(widthAfterShown));
    QCOMPARE(field->document()->size().height(), freshHeight(*field, widthAfterShown));
    if (widthAfterShown != readWidth)
        QVERIFY(field->document()->size().height() != readHeight);
}

LUMICORD_TEST_MAIN_WIDGETS(NoteFieldWidthTest)
#include "tst_note_field_width.moc"
