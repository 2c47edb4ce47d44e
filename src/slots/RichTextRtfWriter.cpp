#include "RichTextRtf.h"

#include "RtfCodePages.h"

#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <functional>
#include <utility>

namespace lumicord {

namespace {

int twips(double pixels)
{
    return int(std::lround(pixels * 20.0));
}

// Text as RTF: ASCII as it is, the Western upper half as \'hh, everything else as \uN followed by
// a '?' for readers that know no Unicode. That '?' is written as \'3f: some readers skip one
// character too many after a plain '?' and lose the text's next character. A character beyond the
// first 65536 is written as its two UTF-16 halves, each a \uN of its own.
void appendEscaped(QByteArray &out, const QString &text)
{
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        switch (ch) {
        case '\\': out += "\\\\"; continue;
        case '{': out += "\\{"; continue;
        case '}': out += "\\}"; continue;
        case '\t': out += "\\tab "; continue;
        case '\n':
        case QChar::LineSeparator: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        case 0x2011: out += "\\_"; continue;
        default: break;
        }
        if (ch >= 0x20 && ch < 0x7F) {
            out += char(ch);
            continue;
        }
        if (ch < 0x20)
            continue;
        const int b = rtf::windows1252Byte(ch);
        if (b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(qint16(ch)) + "\\'3f";
        }
    }
}

QString familyOf(const QTextCharFormat &f, const QString &fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    QString name = families.value(0);
    name.remove(QLatin1Char(';'));
    return name.isEmpty() ? fallback : name;
}

int halfPointsOf(const QTextCharFormat &f, const QFont &fallback)
{
    // One pixel is one point (see the header), and the size written is the one the text shows:
    // points show at the screen's resolution, and a heading's size step (pasted HTML's <h1>,
    // <font size>) scales the document's size whatever size the run gives, as Qt shows it.
    const auto pixels = [](const QFont &font, double points) {
        if (font.pixelSize() > 0)
            return double(font.pixelSize());
        const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr;
        return points * (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
    };
    double size = 0;
    if (f.hasProperty(QTextFormat::FontSizeAdjustment)) {
        static constexpr double steps[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        const int step = qBound(0, f.intProperty(QTextFormat::FontSizeAdjustment) + 2, 6);
        size = steps[step] * pixels(fallback, fallback.pointSizeF());
    } else if (f.hasProperty(QTextFormat::FontPixelSize)) {
        size = f.intProperty(QTextFormat::FontPixelSize);
    } else if (f.hasProperty(QTextFormat::FontPointSize)) {
        size = pixels(QFont(), f.fontPointSize());
    } else {
        size = pixels(fallback, fallback.pointSizeF());
    }
    return qMax(1, int(std::lround(size * 2)));
}

// The colour a brush shows on the note's white paper, for a file that knows only opaque colours:
// a see-through colour is laid onto white, and one that shows nothing (no brush, no opacity, a
// picture) has no colour, so its property is left out. A gradient is taken at its first stop.
QColor opaqueColorOn(const QBrush &brush)
{
    QColor color;
    switch (brush.style()) {
    case Qt::NoBrush:
    case Qt::TexturePattern:
        return {};
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern:
        if (!brush.gradient() || brush.gradient()->stops().isEmpty())
            return {};
        color = brush.gradient()->stops().constFirst().second;
        break;
    default:
        color = brush.color();
        break;
    }
    if (!color.isValid() || color.alpha() == 0)
        return {};
    const QRgb rgb = color.toRgb().rgba();
    const int alpha = qAlpha(rgb);
    const auto onWhite = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return QColor(onWhite(qRed(rgb)), onWhite(qGreen(rgb)), onWhite(qBlue(rgb)));
}

QColor brushColor(const QTextCharFormat &f, QTextFormat::Property property)
{
    if (!f.hasProperty(property))
        return {};
    return opaqueColorOn(f.brushProperty(property));
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : mDoc(doc) {}
    QByteArray run();

private:
    int fontIndex(const QString &family)
    {
        qsizetype i = mFonts.indexOf(family);
        if (i < 0) {
            mFonts.append(family);
            i = mFonts.size() - 1;
        }
        return int(i);
    }
    int colorIndex(const QColor &color)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        qsizetype i = mColors.indexOf(rgb);
        if (i < 0) {
            mColors.append(rgb);
            i = mColors.size() - 1;
        }
        return int(i) + 1; // entry 0 is the automatic colour
    }
    int listNumber(QTextList *list)
    {
        qsizetype i = mLists.indexOf(list);
        if (i < 0) {
            mLists.append(list);
            i = mLists.size() - 1;
        }
        return int(i) + 1;
    }
    QByteArray charWords(const QTextCharFormat &f);
    QByteArray blockWords(const QTextBlock &block, bool inTable);
    void writePicture(QByteArray &out, const QTextImageFormat &f);
    void writeFrame(QByteArray &out, QTextFrame *frame);
    void writeParagraph(QByteArray &out, const QTextBlock &block, bool inTable);
    void writeTable(QByteArray &out, QTextTable *table);
    void writeCell(QByteArray &out, const QTextTableCell &cell);
    QByteArray listTables() const;

    QByteArray endRaised();

    const QTextDocument &mDoc;
    QStringList mFonts;
    QList<QRgb> mColors;
    QList<QTextList *> mLists;
    bool mRaised = false; // the words last written turned on \super or \sub
    bool mParagraphOpen = false; // a paragraph was written that no \par has ended yet
    bool mLastWasListItem = false; // the paragraph last written is an item of a list
    QByteArray mParagraphState;  // the paragraph's table and list words
};

// The list table's number format of a list style, and the character of a bullet.
int levelNumberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

char16_t bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle: return 0x25E6;
    case QTextListFormat::ListSquare: return 0x25AA;
    default: return 0x2022;
    }
}

// Characters of a list level's number text, where bytes below 9 stand for the levels' numbers.
QByteArray levelCharacters(const QString &text)
{
    QByteArray out;
    for (const QChar ch : text) {
        if (ch.unicode() < 9)
            out += "\\'0" + QByteArray::number(ch.unicode());
        else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F && ch != '\\' && ch != '{' && ch != '}' && ch != ';')
            out += char(ch.unicode());
        else
            out += "\\u" + QByteArray::number(qint16(ch.unicode())) + " ?";
    }
    return out;
}

// The number or bullet of a list item as it shows, for readers that know no lists.
QString itemText(const QTextBlock &block)
{
    QTextList *list = block.textList();
    const QTextListFormat::Style style = list->format().style();
    if (levelNumberFormat(style) == 23)
        return QString(QChar(bulletOf(style)));
    return list->itemText(block);
}

// LibreOffice drops a superscript run, and the paragraph break after it, when the superscript is
// ended by \plain or \par rather than by \nosupersub; so every raised run is ended explicitly.
QByteArray Writer::endRaised()
{
    return std::exchange(mRaised, false) ? QByteArray("\\nosupersub") : QByteArray();
}

QByteArray Writer::charWords(const QTextCharFormat &f)
{
    const QFont base = mDoc.defaultFont();
    // Some readers (pandoc) take \plain to end the paragraph's table and list too: say them again.
    QByteArray w = endRaised() + "\\plain" + mParagraphState + "\\f" + QByteArray::number(fontIndex(familyOf(f, base.family()))) + "\\fs"
                   + QByteArray::number(halfPointsOf(f, base));
    if (f.fontWeight() >= QFont::DemiBold)
        w += "\\b";
    if (f.fontItalic())
        w += "\\i";
    if (f.fontUnderline())
        w += "\\ul";
    if (f.fontStrikeOut())
        w += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        w += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        w += "\\sub";
    mRaised = f.verticalAlignment() == QTextCharFormat::AlignSuperScript
              || f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    const QColor fg = brushColor(f, QTextFormat::ForegroundBrush);
    if (fg.isValid())
        w += "\\cf" + QByteArray::number(colorIndex(fg));
    const QColor bg = brushColor(f, QTextFormat::BackgroundBrush);
    if (bg.isValid())
        w += "\\highlight" + QByteArray::number(colorIndex(bg));
    return w + ' ';
}

QByteArray Writer::blockWords(const QTextBlock &block, bool inTable)
{
    QTextBlockFormat f = block.blockFormat();
    QTextList *list = block.textList();
    mParagraphState = inTable ? "\\intbl" : "";
    if (list) {
        // The list's indent is the paragraph's indent in the file, and the number hangs before it.
        const int level = qBound(1, list->format().indent(), 9);
        mParagraphState += "\\ls" + QByteArray::number(listNumber(list)) + "\\ilvl" + QByteArray::number(level - 1);
        f.setLeftMargin(f.leftMargin() + level * mDoc.indentWidth());
        f.setTextIndent(-mDoc.indentWidth() / 2);
    }
    QByteArray w = "\\pard" + mParagraphState;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        w += "\\qj";
    else if (a & Qt::AlignHCenter)
        w += "\\qc";
    else if (a & Qt::AlignRight)
        w += "\\qr";
    else
        w += "\\ql";
    const auto add = [&w](const char *word, double pixels) {
        const int value = twips(pixels);
        if (value != 0)
            w += QByteArray("\\") + word + QByteArray::number(value);
    };
    add("li", f.leftMargin());
    add("ri", f.rightMargin());
    add("fi", f.textIndent());
    add("sb", f.topMargin());
    add("sa", f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (std::lround(f.lineHeight()) != 100)
            w += "\\sl" + QByteArray::number(std::lround(f.lineHeight() * 240.0 / 100.0)) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        w += "\\sl" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        w += "\\sl" + QByteArray::number(-twips(f.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    for (const QTextOption::Tab &tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            w += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            w += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            w += "\\tqdec";
        w += "\\tx" + QByteArray::number(twips(tab.position));
    }
    return w;
}

void Writer::writePicture(QByteArray &out, const QTextImageFormat &f)
{
    const QVariant opaque = f.property(RtfOpaquePictureProperty);
    if (opaque.userType() == QMetaType::QByteArray) {
        out += opaque.toByteArray();
        return;
    }
    const QVariant resource = mDoc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QByteArray data;
    QByteArray kind;
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        data = resource.toByteArray();
        if (data.startsWith("\x89PNG\r\n\x1a\n"))
            kind = "\\pngblip";
        else if (data.startsWith("\xff\xd8\xff"))
            kind = "\\jpegblip";
        image = QImage::fromData(data);
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    }
    if (image.isNull())
        return; // nothing to show: leave it out rather than write a picture no one can open
    if (kind.isEmpty()) {
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = "\\pngblip";
    }
    const double width = f.width() > 0 ? f.width() : image.width();
    const double height = f.height() > 0 ? f.height() : image.height();
    out += "{\\pict" + kind + "\\picw" + QByteArray::number(image.width()) + "\\pich"
           + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width))
           + "\\pichgoal" + QByteArray::number(twips(height)) + '\n';
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    out += '}';
}

void Writer::writeParagraph(QByteArray &out, const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat bf = block.blockFormat();
    if (std::exchange(mParagraphOpen, false)) {
        out += endRaised();
        out += bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? "\\page\n" : "\\par\n";
    }
    out += blockWords(block, inTable);
    if (block.textList()) {
        // The number as it shows, for readers that know no lists; the others draw their own.
        out += "{\\listtext\\pard\\plain\\f0 ";
        appendEscaped(out, itemText(block));
        out += "\\tab}";
    }
    if (block.length() <= 1) {
        // An empty paragraph's mark shows nothing raised, and \nosupersub before its \par
        // would take the raising away again on reading.
        QTextCharFormat mark = block.charFormat();
        mark.clearProperty(QTextFormat::TextVerticalAlignment);
        out += charWords(mark);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat cf = fragment.charFormat();
        out += charWords(cf);
        if (cf.isImageFormat()) {
            // One picture per object character of the fragment.
            for (const QChar ch : fragment.text())
                if (ch == QChar::ObjectReplacementCharacter)
                    writePicture(out, cf.toImageFormat());
        } else {
            appendEscaped(out, fragment.text());
        }
    }
    mParagraphOpen = true;
    mLastWasListItem = block.textList() != nullptr;
}

void Writer::writeFrame(QByteArray &out, QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                writeTable(out, table);
            else
                writeFrame(out, child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        auto next = it;
        ++next;
        // A table at the very start has an empty paragraph before it that no file shows: reading
        // the table puts it back.
        if (block == mDoc.begin() && block.length() <= 1 && !next.atEnd()
            && qobject_cast<QTextTable *>(next.currentFrame()))
            continue;
        writeParagraph(out, block, false);
    }
}

// A cell's paragraphs; a table inside a cell is written as its cells' paragraphs, one after another.
void Writer::writeCell(QByteArray &out, const QTextTableCell &cell)
{
    const std::function<void(QTextFrame::iterator, QTextFrame::iterator)> blocks =
        [&](QTextFrame::iterator it, QTextFrame::iterator end) {
            for (; it != end; ++it) {
                if (QTextFrame *inner = it.currentFrame())
                    blocks(inner->begin(), inner->end());
                else
                    writeParagraph(out, it.currentBlock(), true);
            }
        };
    mParagraphOpen = false;
    blocks(cell.begin(), cell.end());
    out += endRaised();
    out += "\\cell\n";
    mParagraphOpen = false;
}

void Writer::writeTable(QByteArray &out, QTextTable *table)
{
    if (std::exchange(mParagraphOpen, false)) {
        out += endRaised() + "\\par\n";
        // pandoc takes a list's items into the first cell of a table right after them: a
        // paragraph outside the list closes it there, hidden and a point high so that it shows
        // nowhere (this reader leaves it out).
        if (mLastWasListItem)
            out += "\\pard\\plain\\fs2\\sl-20\\slmult0{\\v\\~}\\par\n";
    }
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    // Column edges: fixed widths as they are, the others sharing the rest of a page's width.
    const double pageWidth = mDoc.textWidth() > 0 ? mDoc.textWidth() : 468;
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> edges;
    double left = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = constraints.value(c);
        double width = pageWidth / columns;
        if (length.type() == QTextLength::FixedLength)
            width = length.rawValue();
        else if (length.type() == QTextLength::PercentageLength)
            width = pageWidth * length.rawValue() / 100.0;
        left += qMax(1.0, width);
        edges.append(twips(left));
    }
    const double tableBorder = format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None
                                   ? format.border()
                                   : 0;
    for (int r = 0; r < table->rows(); ++r) {
        QByteArray row = "\\pard\\trowd\\trgaph" + QByteArray::number(twips(format.cellPadding())) + "\\trleft0";
        // Every column has a cell of its own; those a spanning cell covers are empty and merged
        // with the cell before them or above them.
        QList<bool> covered;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            covered.append(cell.row() != r || cell.column() != c);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // A side's border as the cell draws it itself: its own, else the table's.
            const auto sideOf = [tableBorder](const QTextTableCell &of, QTextFormat::Property width,
                                              QTextFormat::Property style) {
                const QTextTableCellFormat f = of.format().toTableCellFormat();
                if (!f.hasProperty(width))
                    return tableBorder;
                return f.hasProperty(style) && f.intProperty(style) == QTextFrameFormat::BorderStyle_None
                           ? 0.0
                           : f.doubleProperty(width);
            };
            // Every cell is written with all four sides it shows: an edge it leaves to the neighbour
            // across it (a word processor gives a shared edge to one cell only) is the cell's too,
            // so that the table's outer edges and every inner one survive readers that draw each
            // cell's own borders.
            const auto border = [&](const char *word, QTextFormat::Property width, QTextFormat::Property style,
                                    int acrossRow, int acrossColumn, QTextFormat::Property facingWidth,
                                    QTextFormat::Property facingStyle) {
                double w = sideOf(cell, width, style);
                if (w <= 0 && acrossRow >= 0 && acrossRow < table->rows() && acrossColumn >= 0
                    && acrossColumn < columns) {
                    const QTextTableCell across = table->cellAt(acrossRow, acrossColumn);
                    if (across.row() != cell.row() || across.column() != cell.column())
                        w = sideOf(across, facingWidth, facingStyle);
                }
                if (w > 0)
                    row += QByteArray("\\") + word + "\\brdrs\\brdrw" + QByteArray::number(qBound(1, twips(w), 75));
            };
            if (cell.row() != r)
                row += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                row += "\\clvmgf";
            if (cell.column() != c)
                row += "\\clmrg";
            else if (cell.columnSpan() > 1)
                row += "\\clmgf";
            border("clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                   cell.row() - 1, c, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle);
            border("clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, r,
                   cell.column() - 1, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle);
            border("clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                   cell.row() + cell.rowSpan(), c, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle);
            border("clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, r,
                   cell.column() + cell.columnSpan(), QTextFormat::TableCellLeftBorder,
                   QTextFormat::TableCellLeftBorderStyle);
            // The cell's shading: its own background, never its text's.
            const QColor shade = cf.hasProperty(QTextFormat::BackgroundBrush) ? opaqueColorOn(cf.background()) : QColor();
            if (shade.isValid())
                row += "\\clcbpat" + QByteArray::number(colorIndex(shade));
            // Widths that are not fixed: the edges above are only a guess at them.
            const QTextLength length = constraints.value(c);
            if (length.type() == QTextLength::PercentageLength)
                row += "\\clftsWidth2\\clwWidth" + QByteArray::number(std::lround(length.rawValue() * 50));
            else if (length.type() != QTextLength::FixedLength)
                row += "\\clftsWidth1";
            row += "\\cellx" + QByteArray::number(edges.at(c));
        }
        out += row + '\n';
        for (int c = 0; c < columns; ++c) {
            if (covered.at(c))
                out += "\\pard\\intbl\\cell\n";
            else
                writeCell(out, table->cellAt(r, c));
        }
        out += "\\row\n";
    }
    mParagraphOpen = false;
}

QByteArray Writer::listTables() const
{
    if (mLists.isEmpty())
        return {};
    QByteArray out = "{\\*\\listtable\n";
    for (int i = 0; i < mLists.size(); ++i) {
        const QTextListFormat format = mLists.at(i)->format();
        const int nfc = levelNumberFormat(format.style());
        const QByteArray id = QByteArray::number(i + 1);
        out += "{\\list\\listtemplateid" + id + '\n';
        for (int level = 0; level < 9; ++level) {
            QString text;
            if (nfc == 23)
                text = QString(QChar(bulletOf(format.style())));
            else // a list that names no suffix shows a full stop
                text = format.numberPrefix() + QChar(level)
                       + (format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral("."));
            out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\leveljc0\\levelstartat1\\levelfollow0"
                   + "{\\leveltext\\'" + QByteArray::number(qMin(int(text.size()), 255), 16).rightJustified(2, '0')
                   + levelCharacters(text) + ";}"
                   + (nfc == 23 ? QByteArray("{\\levelnumbers;}")
                                : "{\\levelnumbers\\'" + QByteArray::number(format.numberPrefix().size() + 1, 16)
                                                               .rightJustified(2, '0')
                                      + ";}")
                   + "\\fi" + QByteArray::number(-twips(mDoc.indentWidth() / 2)) + "\\li"
                   + QByteArray::number(twips((level + 1) * mDoc.indentWidth())) + "}\n";
        }
        out += "\\listid" + id + "}\n";
    }
    out += "}\n{\\listoverridetable";
    for (int i = 0; i < mLists.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        out += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}';
    }
    return out + "}\n";
}

QByteArray Writer::run()
{
    QByteArray body;
    fontIndex(mDoc.defaultFont().family());
    writeFrame(body, mDoc.rootFrame());

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < mFonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        appendEscaped(out, mFonts.at(i));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb rgb : mColors)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
               + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n";
    out += listTables();
    out += body;
    out += endRaised();
    out += "\n}\n";
    return out;
}

} // namespace

QByteArray writeRtf(const QTextDocument &document)
{
    return Writer(document).run();
}

} // namespace lumicord
