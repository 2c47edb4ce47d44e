/*
 * Turns list cells into pixels, and typing and triangle presses into calls on the controller and
 * the row model. Painting, the press test and the in-place editor take their positions from
 * triangleRect and textLeft, so what is drawn, clicked and typed stays aligned. An edit passes
 * through createEditor and setEditorData, and then setModelData before the controller's lost-focus
 * handler, which therefore finds the typed text in the model. No row state is kept here: it is
 * read from the model when needed.
 */
#include "librarylist/LibraryListDelegate.h"

#include "library/LibraryDisk.h"
#include "librarylist/LibraryListController.h"
#include "librarylist/LibraryListGeometry.h"
#include "librarylist/LibraryRowModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumicord {

namespace {

constexpr int IndentPerLevel = 16;
constexpr int TriangleWidth = 16;
constexpr int PictureSize = 16;
// The editor's text as last taken: what a refused keystroke goes back to.
constexpr const char *AcceptedText = "acceptedText";

} // namespace

LibraryListDelegate::LibraryListDelegate(LibraryListController &controller, QObject *parent)
    : QStyledItemDelegate(parent)
    , mController(controller)
{
}

QRect LibraryListDelegate::triangleRect(int cellHeight, int depth)
{
    return QRect(2 + depth * IndentPerLevel, 0, TriangleWidth, cellHeight);
}

int LibraryListDelegate::textLeft(int column, int depth)
{
    if (column != 0)
        return 4;
    // QRect::right() is the last pixel inside, hence the + 1. After it come a gap of 2, the
    // picture and a gap of 4: a name at depth 0 starts at 17 + 1 + 2 + 16 + 4 = 40, one at depth 1
    // at 56.
    return triangleRect(0, depth).right() + 1 + 2 + PictureSize + 4;
}

QWidget *LibraryListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int row = index.row();
    const int column = index.column();
    // textEdited comes from the user's typing and not from setText, so putting the accepted text
    // back does not call this again.
    connect(editor, &QLineEdit::textEdited, this, [this, editor, row, column](const QString &text) {
        // A name too long for the disk is refused as it is typed, saying why, not first at Return.
        const QString accepted = editor->property(AcceptedText).toString();
        const qsizetype bytes = text.toUtf8().size();
        // The second test lets a name that is already too long be shortened step by step: only an
        // edit that adds bytes is refused.
        if (bytes > MaximumItemNameBytes && bytes > accepted.toUtf8().size()) {
            // The cursor goes back by as many characters as the edit added: pasting 3 at position
            // 5 leaves it at 8, and 8 - 3 = 5.
            const int cursor = std::max(0, editor->cursorPosition() - int(text.size() - accepted.size()));
            editor->setText(accepted);
            editor->setCursorPosition(cursor);
            QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), itemNameProblem(text).value_or(QString()),
                               editor);
            return;
        }
        editor->setProperty(AcceptedText, text);
        mController.LibraryListbox_CellTextChange(row, column, text);
    });
    // The edit ends when the field loses the focus or the user presses Return: the rename is
    // committed then, after the typed text reached the cell.
    connect(this, &QAbstractItemDelegate::closeEditor, editor, [this, editor, row, column](QWidget *closed) {
        // The signal belongs to the delegate and is shared by its editors, so each one answers
        // only for itself. With the editor as context, the connection ends when the editor is
        // destroyed.
        if (closed == editor)
            mController.LibraryListbox_CellLostFocus(row, column);
    });
    return editor;
}

void LibraryListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = static_cast<QLineEdit *>(editor);
    field->setText(index.data(Qt::DisplayRole).toString());
    // The starting value for the length check: without it the first refused keystroke would empty
    // the field.
    field->setProperty(AcceptedText, field->text());
    field->selectAll();
}

void LibraryListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *rows = qobject_cast<LibraryRowModel *>(model))
        rows->setCell(index.row(), index.column(), static_cast<QLineEdit *>(editor)->text());
}

void LibraryListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    const int left = textLeft(index.column(), index.data(LibraryRowModel::DepthRole).toInt());
    // The field begins 2 px left of the drawn text and leaves 4 px free above and below, so it
    // takes 20 of a row's 28 px.
    editor->setGeometry(option.rect.adjusted(left - 2, 4, 0, -4));
}

QSize LibraryListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ListGeometry::RowHeight);
}

void LibraryListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    const QSize cell = option.rect.size();
    const int depth = index.data(LibraryRowModel::DepthRole).toInt();
    painter->save();
    painter->translate(option.rect.topLeft());
    // Set after the translation, so it is in cell coordinates; it keeps the handlers and the
    // overlay from drawing into neighbouring cells.
    painter->setClipRect(QRect(QPoint(0, 0), cell));
    painter->setFont(option.font);
    mController.LibraryListbox_CellBackgroundPaint(*painter, row, column, cell);

    const bool selected = option.state & QStyle::State_Selected;
    if (column == 0) {
        const QRect triangle = triangleRect(cell.height(), depth);
        if (index.data(LibraryRowModel::IsFolderRole).toBool()) {
            const bool expanded = index.data(LibraryRowModel::ExpandedRole).toBool();
            const QPointF c = QRectF(triangle).center();
            QPainterPath path;
            if (expanded) {
                path.moveTo(c.x() - 4, c.y() - 2);
                path.lineTo(c.x() + 4, c.y() - 2);
                path.lineTo(c.x(), c.y() + 3);
            } else {
                path.moveTo(c.x() - 2, c.y() - 4);
                path.lineTo(c.x() + 3, c.y());
                path.lineTo(c.x() - 2, c.y() + 4);
            }
            path.closeSubpath();
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(selected ? QColor(Qt::white) : QColor(0x60, 0x60, 0x60));
            painter->drawPath(path);
            painter->restore();
        }
        const QPoint picturePlace(triangle.right() + 3, (cell.height() - PictureSize) / 2);
        const QRect pictureRect(picturePlace, QSize(PictureSize, PictureSize));
        const QString pictureName = index.data(LibraryRowModel::PictureRole).toString();
        const QString fileIcon = index.data(LibraryRowModel::FileIconRole).toString();
        // A named picture wins over a theme icon; a row with neither keeps the gap, so names at
        // one depth stay aligned.
        if (!pictureName.isEmpty())
            painter->drawImage(pictureRect, mController.picture(pictureName));
        else if (!fileIcon.isEmpty())
            QIcon::fromTheme(fileIcon).paint(painter, pictureRect);
    }

    const int x = textLeft(column, depth);
    const QFontMetrics metrics(painter->font());
    // Centres the line by its ascent and descent: in a cell 28 high, with ascent 12 and descent 4,
    // the baseline is at 18 and the text spans 6 to 22.
    const int y = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    if (!mController.LibraryListbox_CellTextPaint(*painter, row, column, x, y, cell)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The metrics are asked for anew because the text handler may have changed the painter's
        // font before it returned false.
        painter->drawText(x, y, painter->fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - x));
    }
    if (mOverlay)
        mOverlay(*painter, row, column, cell);
    painter->restore();
}

bool LibraryListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = mController.rowToolTip(index.row());
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool LibraryListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    auto *rows = qobject_cast<LibraryRowModel *>(model);
    if (rows && index.column() == 0 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = index.row();
        // The mouse position is in the view's coordinates; made relative to the cell, it can be
        // tested against the strip that paint uses. At depth 1 that is x 18 to 33, over the full
        // row height.
        const QPoint at = mouse->position().toPoint() - option.rect.topLeft();
        if (rows->isFolderRow(row) && triangleRect(option.rect.height(), rows->depth(row)).contains(at)) {
            rows->setExpanded(row, !rows->Expanded(row));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace lumicord
