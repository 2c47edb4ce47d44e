// The list at 5,000 riffs: it keeps its place through a delete, and its date column fits its dates
// with the scroll bar shown.

#include "../shell/ShellFixture.h"

#include "../library/LibraryFixture.h"

#include "library/NamedStrings.h"
#include "librarylist/LibraryList.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryListDelegate.h"
#include "librarylist/LibraryListGeometry.h"
#include "libraryops/LibraryOpsController.h"
#include "shell/Window1Controls.h"

#include "TestMain.h"

#include <QDir>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTableView>

#include <memory>

using namespace lumicord;
using test::ShellFixture;

namespace {

constexpr int Riffs = 5000;

// The window over a library of 5,000 riffs (folders alone: no info files are needed to list them),
// "RIFFS - ALL" open.
struct LongList {
    LongList()
    {
        Preferences::setPrefs(std::make_unique<NamedStrings>());
        const QDir all(lib.folders.AllRiffsFolder);
        for (int riff = 1; riff <= Riffs; ++riff)
            all.mkdir(QStringLiteral("%1-Riff %1").arg(riff));
        static_cast<LibraryFolders &>(shell.w().state()) = lib.folders;
        shell.w().libraryList().PopulateLibraryListbox();
        rows().setExpanded(row(QStringLiteral("RIFFS - ALL")), true);
        shell.w().show();
        if (!QTest::qWaitForWindowExposed(&shell.w()))
            qFatal("the window is not shown");
        settle();
    }

    LibraryRowModel &rows() { return shell.w().libraryList().list().LibraryListbox(); }
    QTableView &view() { return *shell.w().controls().LibraryListbox; }
    int row(const QString &name) { return shell.w().libraryList().list().GetLibraryListRowContainingName(name).value(0, -1); }
    QString firstShown() { return rows().Cell(view().rowAt(0), 0); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    test::FixtureLibrary lib;
    ShellFixture shell;
};

} // namespace

class PlaceTest : public QObject {
    Q_OBJECT
    // One library for all cases: making 5,000 folders is slow on a busy disk, and each case
    // deletes a riff of its own.
    std::unique_ptr<LongList> mList;

private slots:
    void initTestCase() { mList = std::make_unique<LongList>(); }
    void cleanupTestCase() { mList.reset(); }

    void deleteKeepsThePlace_data()
    {
        QTest::addColumn<int>("top");      // the riff shown first, 0 for the list's own top
        QTest::addColumn<int>("deleted");  // the riff selected and deleted
        QTest::addColumn<QString>("shown"); // the row shown first after the delete
        QTest::newRow("top of the list") << 0 << 1 << "SONGS - COMPLETED";
        QTest::newRow("middle, a row in sight") << 2500 << 2505 << "Riff 2500";
        QTest::newRow("middle, the first row shown") << 2500 << 2500 << "Riff 2499";
        QTest::newRow("end of the list") << -1 << Riffs << "";
    }
    void deleteKeepsThePlace()
    {
        QFETCH(int, top);
        QFETCH(int, deleted);
        QFETCH(QString, shown);
        LongList &l = *mList;
        QScrollBar *bar = l.view().verticalScrollBar();
        QVERIFY(bar->isVisible());
        if (top > 0)
            bar->setValue(l.row(QStringLiteral("Riff %1").arg(top)));
        else
            bar->setValue(top < 0 ? bar->maximum() : 0);
        l.settle();
        const QString before = l.firstShown();
        const int deletedRow = l.row(QStringLiteral("Riff %1").arg(deleted));
        l.view().selectRow(deletedRow);
        l.settle();
        QCOMPARE(l.firstShown(), before);

        l.shell.fakes.messageDialog.press(MessageButton::Action);
        l.shell.w().libraryOps().DeleteSongRiffInSelectedRow();
        l.settle();
        QCOMPARE(l.row(QStringLiteral("Riff %1").arg(deleted)), -1);
        // At the end of the list one row less fits below: the row above comes into sight.
        const QString expected = shown.isEmpty() ? l.rows().Cell(l.row(before) - 1, 0) : shown;
        QCOMPARE(l.firstShown(), expected);
        if (shown.isEmpty())
            QCOMPARE(bar->value(), bar->maximum());
    }

    void datesFitBesideTheScrollBar()
    {
        LongList &l = *mList;
        QVERIFY(l.view().verticalScrollBar()->isVisible());
        const int width = l.view().columnWidth(1) - LibraryListDelegate::textLeft(1, 1);
        QFont bold = l.view().font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int month = 1; month <= 12; ++month) {
            const QString text = ListGeometry::dateText(QDate(2024, month, 28), l.view().font(), width);
            QVERIFY2(metrics.horizontalAdvance(text) <= width, qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("24")), qPrintable(text));
        }
    }
};

LUMICORD_TEST_MAIN_WIDGETS(PlaceTest)
#include "tst_place.moc"
