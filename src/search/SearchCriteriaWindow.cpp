/*
 * Builds a fixed-size search form by hand placement and turns its contents into a SearchCriteria
 * value. List position is the shared key: titles, loaded choices, painted captions and gathered
 * criteria are all worked out from the same index. Search takes a snapshot, accepts, then calls
 * the search handler; the other ways out go through reject(), which calls the cancel handler
 * first. Once finished, the window deletes itself, so callers must not keep a plain pointer to it.
 */
#include "search/SearchCriteriaWindow.h"

#include "services/ChoiceLists.h"
#include "shell/PictureStore.h"
#include "shell/TextFit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace lumicord {

namespace {

const QColor Dark(0x517086);
const QColor Light(0x7C909F);
// Left edges of the four list columns and tops of the four rows. Lists are 146 by 86, so the
// 87-pixel row step leaves one pixel between them.
constexpr int CharacteristicX[4] = {60, 288, 516, 741};
constexpr int CharacteristicY[4] = {66, 153, 240, 327};
constexpr int ProgressionY[3] = {443, 519, 595};

// A pointSize of 0 adds no font-size rule, so the list keeps the font it would otherwise have.
QString listStyle(const QColor &background, int pointSize)
{
    return QStringLiteral("QListWidget { background: %1; color: white; border: none;%2 }"
                          "QListWidget::item:selected { color: white; background: qlineargradient(x1:0, y1:0, "
                          "x2:0, y2:1, stop:0 #B3BFD6, stop:1 #8696B5); border-top: 1px solid #A5B1C9; }")
        .arg(background.name(), pointSize > 0 ? QStringLiteral(" font-size: %1pt;").arg(pointSize) : QString());
}

QListWidget *criteriaList(QWidget *parent, const QRect &rect, const QColor &background, int pointSize)
{
    auto *list = new QListWidget(parent);
    list->setGeometry(rect);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(listStyle(background, pointSize));
    return list;
}

void fill(QListWidget *list, const QString &choices)
{
    // Every entry is a row, empty ones and "Unspecified" included, in stored order.
    list->addItems(choices.split(QLatin1Char(',')));
}

// Walks the rows so that the texts come out in list order. A selected blank row adds an empty
// string, which differs from an empty list, where nothing is selected.
QStringList selectedTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            texts << list->item(row)->text();
    }
    return texts;
}

} // namespace

const QStringList &SearchCriteriaWindow::characteristicTitles()
{
    // Ordered down each grid column: index 5, "Scale Direction", is column 1, row 1, counted from
    // 0. The choices are loaded by grid position, so moving a title here would relabel a list
    // without changing its rows.
    static const QStringList titles{"Genre",     "Key",    "Scale",      "Mode",   "Tempo",    "Scale Direction",
                                    "Complexity", "Smoothness", "Technique", "Tuning", "Capo",     "Length",
                                    "Dynamics",  "Note Types", "Mood",     "Tonal Character"};
    return titles;
}

SearchCriteriaWindow::SearchCriteriaWindow(const PictureStore &pictures, Handlers handlers, QWidget *parent)
    : QDialog(parent)
    , mHandlers(std::move(handlers))
{
    setWindowTitle(QStringLiteral("Search"));
    setFixedSize(887, 757);
    // Every way out ends the window: Search accepts, Cancel, Escape and the close box reject.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    NameField = new QLineEdit(this);
    NameField->setGeometry(288, 16, 403, 22);
    const auto dateField = [this](int x) {
        auto *field = new QLineEdit(this);
        field->setGeometry(x, 40, 77, 22);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus); // only the picker writes it
        return field;
    };
    FromDateField = dateField(288);
    ToDateField = dateField(448);
    // The click handler copies the field pointer, since this helper's parameter is gone by the
    // time of a click. Calling an empty std::function would throw, hence the test.
    const auto calendarButton = [&](int x, QLineEdit *field) {
        auto *button = new QToolButton(this);
        button->setGeometry(x, 42, 18, 18);
        button->setIcon(QIcon(QPixmap::fromImage(pictures.picture(QStringLiteral("calendar")))));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // A click opens the picker only when released over the button.
        connect(button, &QToolButton::clicked, this, [this, field] {
            if (mHandlers.pickDate)
                mHandlers.pickDate(*field);
        });
        return button;
    };
    DateFromButton = calendarButton(369, FromDateField);
    DateToButton = calendarButton(529, ToDateField);

    // Fills column by column. For i = 6, i / 4 = 1 and i % 4 = 2 place the list at x 288, y 240,
    // and its choices are asked for as row 3, column 2, counted from 1.
    for (int i = 0; i < 16; ++i) {
        QListWidget *list = criteriaList(this, QRect(CharacteristicX[i / 4], CharacteristicY[i % 4], 146, 86), Dark, 0);
        list->setObjectName(characteristicTitles().at(i));
        fill(list, GetCharacteristicStringForRowAndColumn(i % 4 + 1, i / 4 + 1));
        CharacteristicListbox << list;
    }
    // Twelve cells to a row: i = 13 is cell 2 of the second row, at x 128, y 519. As 12 is even, a
    // cell's column keeps one shade in all three rows.
    for (int i = 0; i < 36; ++i) {
        const int cell = i % 12 + 1;
        QListWidget *list = criteriaList(this, QRect(60 + 68 * (cell - 1), ProgressionY[i / 12], 65, 75),
                                         i % 2 ? Light : Dark, 9);
        fill(list, GetProgressionStringForRowAndColumn(i / 12 + 1, cell));
        ProgressionListbox << list;
    }

    FlagFilterList = criteriaList(this, QRect(60, 676, 65, 72), Dark, 0);
    FlagFilterList->addItem(QStringLiteral("None"));
    // The order matters: the icons have no text, so criteria() reports row numbers. "None" is row
    // 0 and the yellow flag, third here, is row 3.
    static const char *const flags[] = {"FlagRedImage",  "FlagMagentaImage", "FlagYellowImage", "FlagLightBlueImage",
                                        "FlagBlueImage", "FlagGreenImage",   "FlagBlackImage",  "FlagWhiteImage"};
    for (const char *flag : flags)
        FlagFilterList->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(pictures.picture(QString::fromLatin1(flag)))), QString()));

    KeywordField = new QLineEdit(this);
    KeywordField->setGeometry(288, 690, 348, 22);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(300, 727, 80, 20);
    SearchButton = new QPushButton(QStringLiteral("Search"), this);
    SearchButton->setGeometry(690, 727, 80, 20);
    SearchButton->setDefault(true);
    ClearButton = new QPushButton(QStringLiteral("Clear"), this);
    ClearButton->setGeometry(780, 727, 80, 20);
    connect(SearchButton, &QPushButton::clicked, this, [this] { SearchButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, &SearchCriteriaWindow::reject);
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearSearchContents(); });

    // setTabOrder links one pair at a time, so the chain runs in this order, with the third
    // progression row after the flags. The date fields and their buttons take no focus and are
    // left out.
    QWidget *previous = NameField;
    for (QWidget *next : QList<QWidget *>(CharacteristicListbox.begin(), CharacteristicListbox.end())
                             + QList<QWidget *>{KeywordField, SearchButton, CancelButton, ClearButton}
                             + QList<QWidget *>(ProgressionListbox.begin(), ProgressionListbox.begin() + 24)
                             + QList<QWidget *>{FlagFilterList}
                             + QList<QWidget *>(ProgressionListbox.begin() + 24, ProgressionListbox.end())) {
        setTabOrder(previous, next);
        previous = next;
    }
    // Typing goes to the name field first, where the focus order begins.
    NameField->setFocus();
}

SearchCriteria SearchCriteriaWindow::criteria() const
{
    SearchCriteria c;
    c.name = NameField->text();
    c.fromDate = FromDateField->text();
    c.toDate = ToDateField->text();
    for (int i = 0; i < CharacteristicListbox.size(); ++i)
        c.characteristics << CharacteristicCriterion{characteristicTitles().at(i), selectedTexts(CharacteristicListbox.at(i))};
    // Written by index, so the criteria must have a slot for each of the 36 cells: 25 is cell 2 of
    // the third row.
    for (int i = 0; i < ProgressionListbox.size(); ++i)
        c.progressions[i] = selectedTexts(ProgressionListbox.at(i));
    for (int row = 0; row < FlagFilterList->count(); ++row) {
        if (FlagFilterList->item(row)->isSelected())
            c.flags << row;
    }
    c.keywords = KeywordField->text();
    return c;
}

void SearchCriteriaWindow::ClearSearchContents()
{
    // Read-only fields can still be cleared from code, so the dates go too; the window stays open
    // and no handler runs.
    for (QListWidget *list : CharacteristicListbox + ProgressionListbox + QList<QListWidget *>{FlagFilterList})
        list->clearSelection();
    for (QLineEdit *field : {NameField, FromDateField, ToDateField, KeywordField})
        field->clear();
}

void SearchCriteriaWindow::SearchButton_Action()
{
    // Read first, while the window is open. accept() does not pass through reject(), so the cancel
    // handler stays silent and the toggle stays on; deletion is deferred to the event loop, so
    // mHandlers is still there afterwards.
    const SearchCriteria c = criteria();
    accept();
    if (mHandlers.search)
        mHandlers.search(c);
}

void SearchCriteriaWindow::reject()
{
    // Escape and the close box cancel as the Cancel button does, so the toggle never stays on
    // without a search.
    if (mHandlers.cancel)
        mHandlers.cancel();
    QDialog::reject();
}

QList<SearchCriteriaWindow::Caption> SearchCriteriaWindow::captions() const
{
    QFont base = font();
    base.setPointSize(10);
    base.setBold(true);
    QList<Caption> all;
    // Each caption keeps to the space between its control and the control to its left: a word
    // too wide for it takes a smaller size, and only what still does not fit is cut.
    const auto add = [&](const QString &text, const QRect &space, int alignment) {
        const QFont fitted = fontFittingBox(base, text, space.size(), 7);
        all.append({textFittingBox(text, fitted, space.size()), space, fitted, alignment});
    };
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    add(QStringLiteral("Riff Name"), QRect(60, 16, 220, 22), right);
    add(QStringLiteral("Date From"), QRect(60, 40, 220, 22), right);
    add(QStringLiteral("To"), QRect(393, 40, 50, 22), Qt::AlignCenter);
    for (int i = 0; i < 16; ++i) {
        const int column = i / 4;
        // The space starts 3 pixels past the list to the left and ends 4 before its own: for
        // column 1, 60 + 146 + 3 = 209, and 288 - 4 - 209 leaves a width of 75. Column 0 has no
        // list to its left and starts at 2.
        const int left = column == 0 ? 2 : CharacteristicX[column - 1] + 146 + 3;
        add(characteristicTitles().at(i), QRect(left, CharacteristicY[i % 4], CharacteristicX[column] - 4 - left, 86),
            right);
    }
    static const char *const rows[] = {"Chord", "Variant", "Time"};
    for (int r = 0; r < 3; ++r)
        add(QString::fromLatin1(rows[r]), QRect(2, ProgressionY[r], 56, 75), right);
    for (int cell = 1; cell <= 12; ++cell)
        add(QString::number(cell), QRect(60 + 68 * (cell - 1), ProgressionY[0] - 16, 65, 16), Qt::AlignCenter);
    add(QStringLiteral("Flags"), QRect(2, 676, 56, 72), right);
    add(QStringLiteral("Keywords"), QRect(140, 690, 140, 22), right);
    return all;
}

void SearchCriteriaWindow::paintEvent(QPaintEvent *)
{
    // The captions of the fields and lists, drawn on the window's backdrop.
    QPainter g(this);
    // Filled first, because the captions are painted over it.
    g.fillRect(rect(), QColor(0x2E4152));
    g.setPen(Qt::white);
    for (const Caption &caption : captions()) {
        g.setFont(caption.font);
        g.drawText(caption.rect, caption.flags, caption.text);
    }
}

} // namespace lumicord
