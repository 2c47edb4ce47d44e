/*
 * Repairs tables after an HTML paste by reading cell colours out of the HTML source again and
 * matching them to the document's cells purely by order. The entry point gathers the document's
 * tables, keeps those starting in the pasted range, then shades and widens them one after another.
 * A single running index into the colour list is shared by all these tables, so the order of
 * tables and cells must follow the order of the tags. All changes go through one joined edit
 * block.
 */
#include "PastedText.h"

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace lumicord {

namespace {

// The shading of each <td> and <th> of html, in the order they stand; invalid for a cell without.
QList<QColor> cellShadings(const QString &html)
{
    // The word boundary keeps <thead> from counting as a cell, which would shift the colours of
    // the cells after it.
    static const QRegularExpression cellTag(QStringLiteral("<t[dh]\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bgcolor(QStringLiteral("\\bbgcolor\\s*=\\s*[\"']?\\s*([#\\w]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression background(
        QStringLiteral("\\bbackground(?:-color)?\\s*:\\s*(#[0-9a-f]{3,8}|[a-z]+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QColor> shadings;
    for (auto it = cellTag.globalMatch(html); it.hasNext();) {
        const QString attributes = it.next().captured(1);
        QColor color;
        const QRegularExpressionMatch style = background.match(attributes);
        if (style.hasMatch())
            color = QColor::fromString(style.captured(1));
        const QRegularExpressionMatch attribute = bgcolor.match(attributes);
        // A valid style colour wins over bgcolor; a style value that QColor cannot parse leaves
        // the colour invalid, so bgcolor is tried next.
        if (!color.isValid() && attribute.hasMatch())
            color = QColor::fromString(attribute.captured(1));
        if (color.isValid() && color.alpha() == 0)
            color = QColor(); // "transparent" shows the paper
        // Unshaded cells are appended too, because a colour is found later by its position alone.
        shadings.append(color);
    }
    return shadings;
}

// The tables of frame and its frames, in the order they stand in the document.
void collectTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

// The width the widest word of the cell's text takes in its own font.
double widestWord(const QTextTableCell &cell)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    double widest = 0;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        // When the iterator stands on a nested frame its current block is invalid, so that frame's
        // text is passed over.
        for (auto f = block.begin(); block.isValid() && !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const QFontMetricsF metrics(fragment.charFormat().font());
            for (const QString &word : fragment.text().split(space, Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
        }
    }
    return widest;
}

// Takes one entry of shadings per real cell, row by row, and leaves next at the following table's
// first cell. A 2x2 table whose top cell spans both columns has three tags, so next grows by 3,
// not 4.
void shadeCells(QTextTable &table, const QList<QColor> &shadings, qsizetype &next)
{
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue; // covered by a spanning cell, which has its own tag
            // The index moves on even for a cell without shading; past the end of the list,
            // value() gives an invalid colour and the cell stays as it is.
            const QColor shade = shadings.value(next++);
            if (!shade.isValid())
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setBackground(shade);
            cell.setFormat(format);
            // The import may have laid the shading onto the text as well: it belongs to the cell.
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                for (auto f = block.begin(); block.isValid() && !f.atEnd(); ++f) {
                    const QTextFragment fragment = f.fragment();
                    // Only a background equal to the cell's shade is removed, so text highlighted
                    // in another colour keeps its highlight.
                    if (fragment.charFormat().background().style() == Qt::NoBrush
                        || fragment.charFormat().background().color().rgb() != shade.rgb())
                        continue;
                    QTextCursor run(cell.firstCursorPosition());
                    run.setPosition(fragment.position());
                    run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                    // setCharFormat replaces the whole format, so the copy carries over the font,
                    // weight and text colour.
                    QTextCharFormat unshaded = fragment.charFormat();
                    unshaded.clearBackground();
                    run.setCharFormat(unshaded);
                }
            }
        }
    }
}

// Finds the largest factor any fixed column needs and applies it to all fixed columns. With widths
// 40 and 100, padding 8 and a widest word of 55 in the first column, (55 + 8 + 1) / 40 = 1.6 gives
// 64 and 160.
void widenColumns(QTextTable &table)
{
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    // A table without a width for each column is left alone, which also keeps the widths.at(c)
    // calls below in range.
    if (widths.size() != table.columns())
        return;
    const double padding = 2 * (format.cellPadding() + format.border()) + format.cellSpacing();
    double factor = 1;
    for (int c = 0; c < table.columns(); ++c) {
        if (widths.at(c).type() != QTextLength::FixedLength || widths.at(c).rawValue() <= 0)
            continue;
        for (int r = 0; r < table.rows(); ++r) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A cell across several columns says nothing about the width one of them needs, and a
            // cell spanning rows is measured only where it starts.
            if (cell.row() != r || cell.column() != c || cell.columnSpan() > 1)
                continue;
            factor = std::max(factor, (widestWord(cell) + padding + 1) / widths.at(c).rawValue());
        }
    }
    if (factor <= 1)
        return;
    // Percentage and variable widths stay as they are; rounding up keeps a column from ending just
    // short of its word.
    for (QTextLength &width : widths)
        if (width.type() == QTextLength::FixedLength)
            width = QTextLength(QTextLength::FixedLength, std::ceil(width.rawValue() * factor));
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

} // namespace

void mendPastedTables(QTextDocument &document, int from, int to, const QString &html)
{
    QList<QTextTable *> tables;
    collectTables(document.rootFrame(), tables);
    // Tables outside the paste have no tags in html and would use up colours meant for the pasted
    // ones.
    tables.removeIf([from, to](const QTextTable *t) { return t->firstPosition() < from || t->firstPosition() > to; });
    if (tables.isEmpty())
        return;
    const QList<QColor> shadings = cellShadings(html);
    qsizetype next = 0;
    // Undone with the paste, as one step.
    QTextCursor edit(&document);
    edit.joinPreviousEditBlock();
    for (QTextTable *table : std::as_const(tables)) {
        shadeCells(*table, shadings, next);
        widenColumns(*table);
    }
    edit.endEditBlock();
}

} // namespace lumicord
