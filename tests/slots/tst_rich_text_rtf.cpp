// Notes read from and written as RTF: small inputs and their runs, round trips, and damaged or
// hostile files that must give what can be read and never crash.

#include "TestMain.h"

#include "slots/RichTextRtf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cctype>

using namespace lumicord;

namespace {

// Encodes in memory: the QBuffer writes straight into data, so the array holds the whole encoded
// picture once save returns.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// The sides differ, so swapped width and height would show, and the one green pixel sits
// off-centre at x = 1, so a mirrored copy would have it at x = 2. The format is RGB32; tests
// convert decoded pictures to the same format before comparing.
QImage smallPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    image.setPixel(1, 1, qRgb(10, 220, 30));
    return image;
}

// A \pict group holds its data as hex digits unless \bin is used, so this can be pasted directly
// after the picture's control words.
QByteArray pngHex() { return encoded(smallPicture(), "PNG").toHex(); }

// Upper and lower case in the returned name tell the two letter styles and the two roman styles
// apart. A style not listed gives "?", which no expected string contains.
QString listStyleName(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc: return "disc";
    case QTextListFormat::ListCircle: return "circle";
    case QTextListFormat::ListSquare: return "square";
    case QTextListFormat::ListDecimal: return "decimal";
    case QTextListFormat::ListLowerAlpha: return "alpha";
    case QTextListFormat::ListUpperAlpha: return "ALPHA";
    case QTextListFormat::ListLowerRoman: return "roman";
    case QTextListFormat::ListUpperRoman: return "ROMAN";
    default: return "?";
    }
}

// What the user sees of the styles: blocks joined by "/", runs by "|", non-default styles in [].
QString runs(const QTextDocument &doc)
{
    QStringList blocks;
    // Walks all blocks of the document in text order, including those inside table cells, so cells
    // appear in the same "/" sequence as ordinary paragraphs.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString b;
        if (const QTextTable *table = QTextCursor(block).currentTable()) {
            // The cell is looked up by position, so two paragraphs in one cell both carry its
            // prefix: x and y in the second cell give "[0,1]x/[0,1]y".
            const QTextTableCell cell = table->cellAt(block.position());
            b += QStringLiteral("[%1,%2]").arg(cell.row()).arg(cell.column());
        }
        // The number after the style is the list's indent, that is its level: a circle list one
        // level down gives [circle2].
        if (const QTextList *list = block.textList())
            b += QStringLiteral("[%1%2]").arg(listStyleName(list->format().style())).arg(list->format().indent());
        // The mask drops vertical flags. Left alignment gets no mark, so a paragraph set to left
        // and one with no alignment look the same here.
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            b += "[j]";
        else if (a & Qt::AlignHCenter)
            b += "[c]";
        else if (a & Qt::AlignRight)
            b += "[r]";
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            b += "[page]";
        QStringList parts;
        // Qt hands out neighbouring text of one format as a single fragment. A "|" therefore marks
        // any change of format, even one not printed below: two fonts showing the same letter give
        // "é|é" without brackets.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            QStringList attrs;
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                attrs << QStringLiteral("img %1x%2").arg(img.width()).arg(img.height());
                // The property is set on pictures that are kept as raw data because they cannot be
                // shown; the word tells them from decoded ones of the same size.
                if (img.hasProperty(RtfOpaquePictureProperty))
                    attrs << "opaque";
            }
            if (f.fontWeight() >= QFont::DemiBold)
                attrs << "b";
            if (f.fontItalic())
                attrs << "i";
            if (f.fontUnderline())
                attrs << "u";
            if (f.fontStrikeOut())
                attrs << "s";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                attrs << "sup";
            if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                attrs << "sub";
            // Tests for the property, not the colour: text explicitly set to black gives fg#000000
            // while automatic text gives nothing. The colour's name leaves out alpha, so a fully
            // transparent black brush also prints as #000000.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                attrs << "fg" + f.foreground().color().name();
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                attrs << "bg" + f.background().color().name();
            // A picture's fragment text is just the object replacement character, so it is dropped
            // and the picture is known by its "img" attribute.
            QString text = f.isImageFormat() ? QString() : fr.text();
            // A line break inside a paragraph is a separator character in Qt; "~" makes it visible
            // and distinct from the "/" between blocks.
            text.replace(QChar::LineSeparator, QLatin1Char('~'));
            parts << text + (attrs.isEmpty() ? QString() : "[" + attrs.join(' ') + "]");
        }
        blocks << b + parts.join('|');
    }
    return blocks.join('/');
}

// Everything a round trip must keep, down to fonts, sizes, paragraph spacing and picture pixels.
QString everything(const QTextDocument &doc)
{
    // The short form comes first, so a difference in text or styles shows at the top of a failed
    // comparison, before the measurements.
    QString out = runs(doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        out += QStringLiteral("\nblock %1 %2 %3 %4 %5 %6/%7")
                   .arg(bf.leftMargin()).arg(bf.rightMargin()).arg(bf.textIndent())
                   .arg(bf.topMargin()).arg(bf.bottomMargin())
                   .arg(bf.lineHeight()).arg(bf.lineHeightType());
        for (const QTextOption::Tab &tab : bf.tabPositions())
            out += QStringLiteral(" tab%1:%2").arg(tab.position).arg(int(tab.type));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A run that names no family counts as having the document's default one. A document
            // that leaves the font implicit thus equals its saved copy, where the font may be
            // named on the run.
            const QString family = f.fontFamilies().toStringList().value(0);
            out += QStringLiteral("\n  %1 %2px").arg(family.isEmpty() ? doc.defaultFont().family() : family)
                       .arg(f.intProperty(QTextFormat::FontPixelSize));
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                // A picture resource may be a ready QImage or the encoded file's bytes, depending
                // on how it came into the document; both are brought to pixels here.
                const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(img.name()));
                QImage pixels = r.userType() == QMetaType::QImage ? r.value<QImage>()
                                                                  : QImage::fromData(r.toByteArray());
                // One common format makes the hash depend on the pixels alone. ARGB32 uses four
                // bytes a pixel, so rows carry no padding bytes of undefined content.
                pixels = pixels.convertToFormat(QImage::Format_ARGB32);
                out += " picture "
                       + QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(pixels.constBits()),
                                                             pixels.sizeInBytes()),
                                                  QCryptographicHash::Sha1).toHex()
                       + " " + img.property(RtfOpaquePictureProperty).toByteArray();
            }
        }
        // Item number and count tell one list of three items from two separate lists that look
        // alike in runs(), for example when a list goes on after a plain paragraph.
        if (const QTextList *list = block.textList())
            out += QStringLiteral("\n  list %1 of %2 '%3' '%4'")
                       .arg(list->itemNumber(block)).arg(list->count())
                       .arg(list->format().numberPrefix(), list->format().numberSuffix());
    }
    // Looks at frames directly under the root, so tables nested in a cell are not described here;
    // the cast passes over frames that are not tables.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        const QTextTableFormat f = table->format();
        out += QStringLiteral("\ntable %1x%2 padding %3 collapse %4 widths")
                   .arg(table->rows()).arg(table->columns()).arg(f.cellPadding()).arg(f.borderCollapse());
        // Both the kind of each width and its raw value are printed, since 50 as a percentage and
        // 50 as a fixed width must not compare equal.
        for (const QTextLength &width : f.columnWidthConstraints())
            out += QStringLiteral(" %1:%2").arg(width.type()).arg(width.rawValue());
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                // For a position covered by a merged cell Qt returns the merged cell itself, so it
                // is printed once for each grid position it covers. Borders come in the order top,
                // left, bottom, right, which the "borders" strings of the tests below rely on.
                const QTextTableCell cell = table->cellAt(r, c);
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                out += QStringLiteral(" [%1 %2 %3 %4]").arg(cf.topBorder()).arg(cf.leftBorder())
                           .arg(cf.bottomBorder()).arg(cf.rightBorder());
                if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                    out += QStringLiteral("%1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
            }
    }
    return out;
}

// The same document with one word changed, as a user edits a note.
void replaceWord(QTextDocument &doc, const QString &from, const QString &to)
{
    // The word is put into the pattern as it is, so pass plain words without regex characters. The
    // found cursor has the first match selected, and inserting text replaces that selection.
    QTextCursor found = doc.find(QRegularExpression("\\b" + from + "\\b"));
    // QVERIFY2 returns from the function it stands in without a value, so this helper has to stay
    // void.
    QVERIFY2(!found.isNull(), qPrintable(from));
    found.insertText(to);
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers notice it
// through their own checks on the content.
QByteArray readFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Gives a body the smallest usual header: ANSI text and Arial as font 0 and default. The font
// table's closing brace ends the header, so the body may start with text or a control word, and a
// body may bring its own colour or list tables.
QByteArray wrap(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}";
}

} // namespace

// Qt Test runs each private slot as a test. A slot named like another with _data added fills that
// test's table, and the test then runs once per row, fetching the columns by name with the types
// given in addColumn.
class TestRichTextRtf : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an RTF source with the text runs() must give for it, so the expected strings
    // use that function's notation: "/" between blocks, "|" between runs, styles in brackets.
    void readsRuns_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        const QByteArray png = pngHex();
        QTest::newRow("plain text") << wrap("Hello world") << "Hello world";
        QTest::newRow("character styles")
            << wrap("\\b B\\b0 \\i I\\i0 \\ul U\\ulnone \\strike S\\strike0 \\super P\\nosupersub \\sub D\\sub0 N")
            << "B[b]|I[i]|U[u]|S[s]|P[sup]|D[sub]|N";
        QTest::newRow("groups scope styles") << wrap("{\\b X{\\i Y}}Z") << "X[b]|Y[b i]|Z";
        QTest::newRow("plain resets") << wrap("\\b\\i X\\plain Y") << "X[b i]|Y";
        // The colour table's first entry is empty and stands for the automatic colour, so red is 1
        // and blue is 2. \cf0 must remove the colour property instead of setting black, which is
        // why A has no attribute.
        QTest::newRow("colours") << wrap("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                         "\\cf1 R\\cf0 A\\highlight2 H\\highlight0 \\cb1 C")
                                 << "R[fg#ff0000]|A|H[bg#0000ff]|C[bg#ff0000]";
        // Paragraph settings carry over to the next paragraph until changed: J and L come after no
        // \pard and have to name their own alignment.
        QTest::newRow("alignment and paragraphs")
            << wrap("\\pard\\qc C\\par\\pard\\qr R\\par\\qj J\\par\\ql L") << "[c]C/[r]R/[j]J/L";
        // Word processors end the last paragraph with \par too. With no text after it, this \par
        // must not open a third, empty paragraph, even though \pard and a line end follow.
        QTest::newRow("the last par ends the last paragraph") << wrap("\\qc A\\par\\pard\\qr B\\par\\pard\r\n") << "[c]A/[r]B";
        // Just one \par is absorbed at the end: the first ends A, the second ends an empty
        // right-aligned paragraph, which therefore stays.
        QTest::newRow("an empty paragraph before the last par stays") << wrap("A\\par\\qr\\par") << "A/[r]";
        QTest::newRow("a lone par is one empty paragraph") << wrap("\\par") << "";
        // \line stays within the block and shows as "~", whereas \page begins a new block that
        // carries the page break before it.
        QTest::newRow("line tab page") << wrap("A\\line B\\tab C\\page D") << "A~B\tC/[page]D";
        QTest::newRow("escapes") << wrap("\\\\ \\{\\} a\\~b\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote")
                                 << QString::fromUtf8("\\ {} a\u00a0b\u2014\u2013\u2022\u2018\u2019\u201c\u201d");
        // Raw line ends in the source are layout of the file and join A and B, while a backslash
        // before a line end means the same as \par.
        QTest::newRow("newline in source is nothing, escaped newline ends the paragraph")
            << wrap("A\r\nB\\\nC") << "AB/C";
        // The bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1: 0x93 and 0x94 are
        // curly quotes and 0x80 is the euro sign.
        QTest::newRow("windows-1252") << wrap("\\'93x\\'94\\'80\\'e9") << QString::fromUtf8("\u201cx\u201d\u20ac\u00e9");
        // The same kind of escapes under \mac must go through Mac Roman, where 0x8E is é. Its byte
        // 0xF0 maps to the private-use character U+F8FF.
        QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8e\\'d2\\'d3\\'a5\\'f0}")
                                   << QString::fromUtf8("\u00e9\u201c\u201d\u2022\uf8ff");
        // Code page 10000 is Mac Roman, and \ansicpg must win over \ansi: 0x87 is á there but a
        // double dagger in Windows-1252.
        QTest::newRow("ansicpg10000") << QByteArray("{\\rtf1\\ansi\\ansicpg10000 \\'87}") << QString::fromUtf8("\u00e1");
        // Charset 77 is the Mac one, so 0x8E in font 1 and 0xE9 in font 0 are both é. The two stay
        // separate runs since their fonts differ.
        QTest::newRow("font charset overrides the document")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset77 Geneva;}}\\f0\\'e9\\f1\\'8e}")
            << QString::fromUtf8("\u00e9|\u00e9");
        // Charset 204 selects Windows-1251, in which CF F0 E8 spell the three Cyrillic letters;
        // with the document's own code page they would be accented Latin ones.
        QTest::newRow("cyrillic font charset")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\'cf\\'f0\\'e8}")
            << QString::fromUtf8("\u041f\u0440\u0438");
        // In code page 932 the bytes 82 A0 form one character. They come as two escapes, so bytes
        // must be gathered before decoding, and x must still follow as its own character.
        QTest::newRow("double-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}")
                                               << QString::fromUtf8("\u3042x");
        // The \pntext group repeats the number as text for readers without lists; with \pn present
        // it is dropped and the paragraph becomes a list item. After \b0 stand two spaces: the
        // first delimits the word, the second is text and makes the run between bold and red.
        QTest::newRow("a word processor's usual frame")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Writer 10.0;}"
                          "{\\stylesheet{\\s0\\snext0 Normal;}}{\\*\\rsidtbl \\rsid123}"
                          "\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 "
                          "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}Plain \\b bold\\b0  "
                          "\\cf1\\i red\\cf0\\i0\\par\r\n}\r\n")
            << "[decimal1]Plain |bold[b]| |red[i fg#ff0000]";
        QTest::newRow("unicode with uc1") << wrap("\\uc1 \\u233?x") << QString::fromUtf8("\u00e9x");
        // Each \'80 counts as one character to skip. Were they not skipped, two more euro signs
        // would appear before y, as 0x80 is the euro sign in this code page.
        QTest::newRow("unicode with uc2 skips hex") << wrap("\\uc2 \\u8364\\'80\\'80y") << QString::fromUtf8("\u20acy");
        QTest::newRow("negative unicode, uc0") << wrap("\\uc0\\u-3913 z") << QString::fromUtf8("\uf0b7z");
        // The two numbers become 55357 (D83D) and 56832 (DE00), the halves of U+1F600. The skipped
        // "?" between them must not keep the halves from joining.
        QTest::newRow("surrogate pair") << wrap("\\u-10179?\\u-8704?") << QString::fromUtf8("\U0001F600");
        // Inside the group two characters, a and b, are skipped. After its closing brace the count
        // is one again, so just the "?" goes and c stays.
        QTest::newRow("uc is scoped to its group") << wrap("{\\uc2 \\u233ab}\\u233?c") << QString::fromUtf8("\u00e9\u00e9c");
        // \* tells a reader to skip the group if it does not know the word after it. Document data
        // such as \info and \stylesheet has no star in front and must be known by name to be kept
        // out of the text.
        QTest::newRow("skipped destinations")
            << wrap("{\\info{\\title T}{\\author W}}{\\*\\unknown X}{\\stylesheet{\\s0 Normal;}}"
                    "{\\*\\listtable{\\list x}}{\\*\\generator G;}A")
            << "A";
        // An unknown word takes its number and one delimiting space with it, so neither "42" nor a
        // space ends up in the text.
        QTest::newRow("unknown words are ignored") << wrap("\\frobnicate42 A\\zork B") << "AB";
        // The instruction, with the link target in it, is not shown or followed; just the result
        // group becomes text.
        QTest::newRow("field shows its result")
            << wrap("{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt shown}}") << "shown";
        QTest::newRow("field instruction without star")
            << wrap("{\\field{\\fldinst INCLUDEPICTURE \"http://example.invalid/x.png\"}{\\fldrslt r}}") << "r";
        QTest::newRow("object shows its result")
            << wrap("{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result R}}") << "R";
        // Goal sizes are in twips, 20 to a pixel here: 120 and 60 give 6x3, and they win over the
        // picture's own 4x3 pixels.
        QTest::newRow("png picture, goal size")
            << wrap("a{\\pict\\pngblip\\picw4\\pich3\\picwgoal120\\pichgoal60 " + png + "}b")
            << "a|[img 6x3]|b";
        // Without a goal size the picture's own pixels are scaled: 4 by 200% is 8 and 3 by 50% is
        // 1.5, so sizes may be fractions.
        QTest::newRow("png picture, natural size scaled")
            << wrap("{\\pict\\pngblip\\picscalex200\\picscaley50 " + png + "}") << "[img 8x1.5]";
        QTest::newRow("jpeg picture")
            << wrap("{\\pict\\jpegblip\\picwgoal80\\pichgoal60 " + encoded(smallPicture(), "JPEG").toHex() + "}")
            << "[img 4x3]";
        // After \binN and one space come exactly N raw bytes. They may include braces or
        // backslashes, so they must be taken by count and not parsed.
        QTest::newRow("binary picture")
            << wrap("{\\pict\\pngblip\\bin" + QByteArray::number(encoded(smallPicture(), "PNG").size()) + " "
                    + encoded(smallPicture(), "PNG") + "}")
            << "[img 4x3]";
        // \shppict is starred yet has to be read, while \nonshppict holds the same picture for
        // older readers; reading both would show it twice.
        QTest::newRow("shape picture, its fallback skipped")
            << wrap("{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}")
            << "[img 4x3]";
        // The box is given by the shape's edges in twips: (500 - 100) / 20 = 20 wide and (0 + 200)
        // / 20 = 10 high. Of the shape's properties just pib is the picture; the fill picture, the
        // shape's text and, since a picture was found, the \shprslt fallback must not appear.
        QTest::newRow("picture given as a shape fills the shape's box")
            << wrap("a{\\shp{\\*\\shpinst\\shpleft100\\shptop-200\\shpright500\\shpbottom0{\\sp{\\sn shapeType}{\\sv 75}}"
                    "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich3 " + png + "}}}"
                    "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " + png + "}}}{\\shptxt hidden}}"
                    "{\\shprslt{\\pict\\wmetafile8\\picwgoal80\\pichgoal60 0102}}}b")
            << "a|[img 20x10]|b";
        // With no pib property there is nothing to show from \shpinst, so the fallback is used.
        // The shape's text stays hidden in this case too.
        QTest::newRow("shape without a picture shows its result")
            << wrap("a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}{\\shptxt hidden}}{\\shprslt R}}b") << "aRb";
        // The metafile is not drawn but still takes its place in the line at its goal size, 200 /
        // 20 by 100 / 20.
        QTest::newRow("metafile kept opaque")
            << wrap("{\\pict\\wmetafile8\\picwgoal200\\pichgoal100 0102ff}") << "[img 10x5 opaque]";
        // Three lists: id 7 has two bullet levels (U+2022, then U+9702 in decimal, the hollow
        // one), id 8 has lower-case letters in parentheses, and id 9 has level type 255, meaning
        // no number. Paragraphs refer to them through the override table, where \ls1, \ls2 and
        // \ls3 point to ids 7, 8 and 9.
        const QByteArray listTable =
            "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}"
            "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9702 ?;}}\\listid7}"
            "{\\list{\\listlevel\\levelnfc4{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}}\\listid8}"
            "{\\list{\\listlevel\\levelnfc255{\\leveltext\\'00;}}\\listid9}}"
            "{\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid8\\ls2}{\\listoverride\\listid9\\ls3}}";
        // The \listtext groups repeat each bullet as text and are dropped because the list shows
        // its own. \ls1 applies again for d after another list came between, and \pard takes
        // "plain" out of any list.
        QTest::newRow("list levels, their numbers left to the list")
            << wrap(listTable + "{\\listtext\\'95\\tab}\\ls1\\ilvl0 a\\par{\\listtext o\\tab}\\ls1\\ilvl1 b\\par"
                    "\\pard{\\listtext (a)\\tab}\\ls2 c\\par\\pard\\ls1 d\\par\\pard plain\\par")
            << "[disc1]a/[circle2]b/[alpha1]c/[disc1]d/plain";
        QTest::newRow("a list level without numbers is no list")
            << wrap(listTable + "{\\listtext\\tab}\\ls3\\ilvl0 heading") << "heading";
        // \ls4 has no override here. The paragraph is still meant as a list item, so it falls back
        // to a first-level bullet.
        QTest::newRow("a list missing from the list table shows bullets")
            << wrap("\\ls4 x") << "[disc1]x";
        // The form used before list tables describes the list in each paragraph: \pnlvlblt is a
        // bullet, and \pnlvl2 with \pnucrm is upper roman on the second level.
        QTest::newRow("older numbering")
            << wrap("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}x\\par"
                    "\\pard{\\pntext I.\\tab}{\\*\\pn\\pnlvl2\\pnucrm{\\pntxta .}}y")
            << "[disc1]x/[ROMAN2]y";
        // With no \pn group or \ls nothing would draw the number again, so here the text of
        // \pntext is kept instead of dropped.
        QTest::newRow("number text without a list stays") << wrap("{\\pntext 1.\\tab}x") << "1.\tx";
        // The second row's last \cell follows the one before directly, which makes an empty cell:
        // [1,1] with no text.
        QTest::newRow("table as word processors write it")
            << wrap("A\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl K\\cell\\pard\\intbl T\\cell\\row"
                    "\\trowd\\cellx1000\\cellx2000\\pard\\intbl C\\cell\\cell\\row\\pard B")
            << "A/[0,0]K/[0,1]T/[1,0]C/[1,1]/B";
        // Here a \par comes right before each \cell. It ends the cell's last paragraph and must
        // not add an empty one, so K has one block and the next cell has two. The \par after the
        // table is a real empty paragraph, hence the double slash before B.
        QTest::newRow("table with paragraphs ended inside its cells")
            << wrap("A\\par{\\trowd\\cellx1000\\cellx2000\\intbl{{\\pard\\intbl K\\par}\\cell}"
                    "{{\\pard\\intbl x\\par y\\par}\\cell}\\intbl\\row}{\\pard\\par}{\\pard B\\par}")
            << "A/[0,0]K/[0,1]x/[0,1]y//B";
        // The table gets as many columns as its longest row, three here, and the short first row
        // is filled up with empty cells. The slashes at both ends are the empty paragraphs Qt
        // keeps before and after a table.
        QTest::newRow("rows of different lengths")
            << wrap("\\intbl a\\cell\\row\\intbl b\\cell c\\cell d\\cell\\row\\pard")
            << "/[0,0]a/[0,1]/[0,2]/[1,0]b/[1,1]c/[1,2]d/";
        // Outside a table the marks still separate text: \cell becomes a tab and \row a paragraph
        // end.
        QTest::newRow("cell mark outside a table") << wrap("A\\cell B\\row C") << "A\tB/C";
        // \pard drops \intbl, so T no longer belongs to the table and its \cell is read as in the
        // row above instead of adding a cell.
        QTest::newRow("cell mark after a table's last row")
            << wrap("\\intbl K\\cell\\row\\pard T\\cell z") << "/[0,0]K/T\tz";
        // The data is no PNG at all. The picture is kept at its goal size, 40 / 20 = 2, instead of
        // being lost.
        QTest::newRow("undecodable png kept opaque")
            << wrap("{\\pict\\pngblip\\picwgoal40\\pichgoal40 00112233}") << "[img 2x2 opaque]";
    }
    void readsRuns()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        const RtfReadResult result = readRtf(rtf);
        QCOMPARE(runs(*result.document), expected);
        // The undecodable PNG, known by its data, is left out of this check, as reading it may
        // leave a message. The other sources are well-formed enough to be read without one, and
        // the messages are shown if not.
        if (!rtf.contains("00112233"))
            QVERIFY2(result.messages.isEmpty(), qPrintable(result.messages.join('\n')));
    }

    void readsFontsSizesAndParagraphs()
    {
        // Font 1 is the default through \deff1, so a reader that simply takes font 0 fails. One
        // source covers the character formats in its four letters and the paragraph settings in
        // its one paragraph.
        const RtfReadResult r = readRtf(
            "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss\\fcharset0 Liberation Sans;}"
            "{\\f2\\fnil Caf\\'e9 Sans;}}"
            "\\pard\\li720\\ri360\\fi-180\\sb120\\sa240\\sl360\\slmult1\\tx1440\\tqr\\tx2880 "
            "A\\f0\\fs48 B\\f2\\fs25 C\\plain D\\par}");
        QTextCursor c(r.document.get());
        // A cursor's format is that of the character before it, hence the + 1 to ask about the
        // character at pos. The cursor is captured by reference, so giving c a new document below
        // makes this lambda read from that one.
        const auto at = [&](int pos) {
            c.setPosition(pos + 1);
            return c.charFormat();
        };
        QCOMPARE(at(0).fontFamilies().toStringList(), QStringList{"Liberation Sans"});
        // No size is given before A, so RTF's default of 24 half-points applies, which is 12
        // pixels here.
        QCOMPARE(at(0).intProperty(QTextFormat::FontPixelSize), 12);
        QCOMPARE(at(1).fontFamilies().toStringList(), QStringList{"Times New Roman"});
        QCOMPARE(at(1).intProperty(QTextFormat::FontPixelSize), 24);
        // The font's name itself holds an escape and must be decoded like text: 0xE9 is é.
        QCOMPARE(at(2).fontFamilies().toStringList(), QStringList{QString::fromUtf8("Caf\u00e9 Sans")});
        // \fs25 is 12.5, rounded up to a whole pixel size.
        QCOMPARE(at(2).intProperty(QTextFormat::FontPixelSize), 13);
        // \plain goes back to the font named by \deff and not to the first of the table.
        QCOMPARE(at(3).fontFamilies().toStringList(), QStringList{"Liberation Sans"});
        const QTextBlockFormat b = r.document->begin().blockFormat();
        // Twips are divided by 20: 720 gives 36, 360 gives 18, and the negative first-line indent
        // -180 gives -9, to the left of the margin.
        QCOMPARE(b.leftMargin(), 36.0);
        QCOMPARE(b.rightMargin(), 18.0);
        QCOMPARE(b.textIndent(), -9.0);
        QCOMPARE(b.topMargin(), 6.0);
        QCOMPARE(b.bottomMargin(), 12.0);
        // With \slmult1 the line height is a multiple of 240 twips for a single line: 360 / 240 is
        // 150 percent.
        QCOMPARE(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(b.lineHeight(), 150.0);
        // \tqr changes just the tab stop that follows it. The first \tx is a left tab at 1440 / 20
        // = 72, the second a right one.
        QCOMPARE(b.tabPositions().size(), 2);
        QCOMPARE(b.tabPositions().at(0).position, 72.0);
        QCOMPARE(b.tabPositions().at(1).type, QTextOption::RightTab);

        // Without \deff the first font of the table is the default.
        const RtfReadResult noDefault = readRtf("{\\rtf1\\mac{\\fonttbl{\\f0 Helvetica;}}A}");
        c = QTextCursor(noDefault.document.get());
        QCOMPARE(at(0).fontFamilies().toStringList(), QStringList{"Helvetica"});
    }

    // The sources hold what everything() measures: fonts, margins, tabs, pictures, lists and
    // tables. There is no expected column, because the first reading is the reference for the
    // second.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        const QByteArray png = pngHex();
        // Covers both kinds of line spacing: \sl-300 with \slmult0 is a fixed height, \sl480 with
        // \slmult1 is twice a single line.
        QTest::newRow("styles and colours")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                          "\\f1\\fs36\\b Bold {\\i\\cf1 red italic}\\ul under\\ulnone {\\strike s}{\\super 2}"
                          "{\\sub x}{\\highlight2 marked}\\par"
                          "\\pard\\qc\\li720\\ri720\\fi360\\sb240\\sa120\\sl-300\\slmult0\\tx720\\tqc\\tx2000 centred\\tab t\\par"
                          "\\pard\\qj\\sl480\\slmult1 justified\\line second line\\page\\qr right}");
        QTest::newRow("text beyond ASCII")
            << QByteArray("{\\rtf1\\mac \\'8e\\'d2 \\u1046? \\u-10179?\\u-8704? \\{\\}\\\\ \\~\\-\\_}");
        QTest::newRow("empty paragraphs keep their size")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\fs40 A\\par\\par\\fs20\\par B}");
        QTest::newRow("pictures")
            << wrap("x{\\pict\\pngblip\\picwgoal120\\pichgoal60 " + png + "}y{\\pict\\jpegblip "
                    + encoded(smallPicture(), "JPEG").toHex() + "}");
        // Scaling gives sizes that are no whole pixels: 180 / 20 x 2.53 = 22.77 and 120 / 20 x
        // 2.53 = 15.18. What is written for them must read back as the same size.
        QTest::newRow("picture scaled to a fraction of a pixel")
            << wrap("{\\pict\\pngblip\\picwgoal180\\pichgoal120\\picscalex253\\picscaley253 " + png + "}");
        QTest::newRow("opaque picture") << wrap("a{\\pict\\wmetafile8\\picwgoal200\\pichgoal100 0102ff}b");
        // The level text holds a length of 3, a placeholder for the number and ".)", which has to
        // survive as the number's suffix. "two" takes up list 1 again after a plain paragraph, and
        // \ls2 is missing from the tables; everything() compares item numbers and counts for both.
        QTest::newRow("lists")
            << wrap("{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'03\\'00.);}}"
                    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9642 ?;}}\\listid1}}"
                    "{\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                    "\\ls1 one\\par\\ls1\\ilvl1\\li2000 sub\\par\\pard between\\par\\ls1\\qc two\\par\\pard\\ls2 other");
        // The paragraph between the last two tables is empty, yet it must be written, or the two
        // one-cell tables would join into one with two rows. The first table also has borders, a
        // cell of two paragraphs and a list inside a cell.
        QTest::newRow("tables")
            << wrap("\\trowd\\trgaph60\\clbrdrt\\brdrs\\brdrw20\\clbrdrb\\brdrs\\cellx1200\\cellx3000"
                    "\\pard\\intbl\\qc\\b K\\par two\\cell\\pard\\intbl\\ls1 T\\cell\\row"
                    "\\trowd\\cellx1200\\cellx3000\\pard\\intbl C\\cell\\pard\\intbl{\\super 8}\\cell\\row"
                    "\\pard between\\par\\trowd\\cellx500\\pard\\intbl x\\cell\\row\\pard\\par"
                    "\\trowd\\cellx500\\pard\\intbl y\\cell\\row\\pard end");
        // \clvmgf and \clvmrg begin and continue a merge downwards, \clmgf and \clmrg one to the
        // right. So a covers two rows and b two columns, and the covered cells still have their
        // own \cell in the source.
        QTest::newRow("merged cells")
            << wrap("\\trowd\\clvmgf\\cellx500\\clmgf\\cellx1000\\clmrg\\cellx1500\\pard\\intbl a\\cell\\pard\\intbl b\\cell"
                    "\\cell\\row\\trowd\\clvmrg\\cellx500\\cellx1000\\cellx1500\\pard\\intbl\\cell\\pard\\intbl c\\cell"
                    "\\pard\\intbl d\\cell\\row\\pard end");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, rtf);
        const RtfReadResult first = readRtf(rtf);
        const QByteArray written = writeRtf(*first.document);
        const RtfReadResult second = readRtf(written);
        // What the writer produces must be fully understood by the reader, so not even a warning
        // is accepted here.
        QVERIFY2(second.messages.isEmpty(), qPrintable(second.messages.join('\n')));
        QCOMPARE(everything(*second.document), everything(*first.document));
        // Written once more, the bytes settle: nothing drifts on every save.
        QCOMPARE(writeRtf(*second.document), written);
    }

    // Notes written by word processors (the files and how they were made are in fixtures/rtf): the
    // same note made in LibreOffice Writer, saved as .odt and as .docx and each exported as RTF,
    // and the same words written by pandoc, which has no colours, fonts or alignment.
    void readsWordProcessorFiles_data()
    {
        // The title columns are checked on the first block and the body columns on the second,
        // each by the first run's font and pixel size.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("titleFont");
        QTest::addColumn<int>("titleSize");
        QTest::addColumn<QString>("bodyFont");
        QTest::addColumn<int>("bodySize");
        // Mixes accented Latin, an en dash, Greek and a music sign, so the files need more than
        // one code page or Unicode escapes.
        const QString words = QString::fromUtf8("Caf\u00e9 \u2013 Stra\u00dfe \u2013 \u03a9\u03bc\u03ad\u03b3\u03b1 \u266b");
        QTest::newRow("libreoffice from odt")
            << "libreoffice-from-odt.rtf"
            << "[c]Practice notes[b]/Scales: |C major[b]|, |slowly[i]|, then |watch the thumb[fg#c00000]|./"
                   + words + "/Fingering: |[img 22.8x15.15]| end"
            << "Liberation Serif" << 20 << "Liberation Sans" << 12;
        QTest::newRow("libreoffice from docx")
            << "libreoffice-from-docx.rtf"
            << "[c]Practice notes[b]/Scales: |C major[b]|, |slowly[i]|, then |watch the thumb[fg#c00000]|./"
                   + words + "/Fingering: |[img 22.75x15.2]| end"
            << "Liberation Serif" << 20 << "Liberation Sans" << 12;
        // The highlighted words are bold italic here instead of coloured, and the title has no
        // alignment mark.
        QTest::newRow("pandoc")
            << "pandoc.rtf"
            << "Practice notes[b]/Scales: |C major[b]|, |slowly[i]|, then |watch the thumb[b i]|./" + words
                   + "/Fingering: |[img 18x12]| end"
            << "Helvetica" << 18 << "Helvetica" << 12;
    }
    void readsWordProcessorFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QFETCH(QString, titleFont);
        QFETCH(int, titleSize);
        QFETCH(QString, bodyFont);
        QFETCH(int, bodySize);
        // RTF_FIXTURES is a string literal set by the build, so the files are found whatever the
        // working directory is.
        const QString dir = QStringLiteral(RTF_FIXTURES);
        QFile in(dir + '/' + file);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
        const RtfReadResult r = readRtf(in.readAll());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('\n')));
        QCOMPARE(runs(*r.document), expected);

        // Takes the format of a block's first run, so the block must not be empty; the first two
        // blocks of each file hold text.
        const auto formatAt = [&](const QTextBlock &block) { return block.begin().fragment().charFormat(); };
        const QTextCharFormat title = formatAt(r.document->begin());
        QCOMPARE(title.fontFamilies().toStringList().value(0), titleFont);
        QCOMPARE(title.intProperty(QTextFormat::FontPixelSize), titleSize);
        const QTextCharFormat body = formatAt(r.document->begin().next());
        QCOMPARE(body.fontFamilies().toStringList().value(0), bodyFont);
        QCOMPARE(body.intProperty(QTextFormat::FontPixelSize), bodySize);

        // The picture shows the pixels that were put into the document.
        const QImage original = QImage(dir + "/source/picture.png").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!original.isNull());
        // Counting makes sure that the comparison in the loop took place: with no picture in the
        // document the loop alone would pass.
        int pictures = 0;
        for (QTextBlock block = r.document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                ++pictures;
                const QVariant data = r.document->resource(QTextDocument::ImageResource,
                                                           QUrl(f.toImageFormat().name()));
                QCOMPARE(QImage::fromData(data.toByteArray()).convertToFormat(QImage::Format_RGB32), original);
            }
        QCOMPARE(pictures, 1);

        // Saved by this program and read again, nothing of it changes.
        const RtfReadResult back = readRtf(writeRtf(*r.document));
        QVERIFY2(back.messages.isEmpty(), qPrintable(back.messages.join('\n')));
        QCOMPARE(everything(*back.document), everything(*r.document));
    }

    // Lists and a bordered table written by LibreOffice Writer and by pandoc from one web page
    // (fixtures/rtf/source): they read as lists and tables, and survive a one-word edit and a save.
    // pandoc writes its lists as paragraphs that begin with a bullet or a number and a tab, and they
    // stay such paragraphs.
    void listsAndTablesSurviveAnEdit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("borders");
        const QString body = "/[1,0]C/[1,1]80/[1,2]12/[2,0]G/[2,1]96/[2,2]8";
        // The number cells are the same in both files; the header row differs in alignment and
        // weight and is therefore spelled out per file.
        QTest::newRow("libreoffice")
            << "libreoffice-lists-tables.rtf"
            << "Warm-up before the riff:/[disc1]slow scales /[disc1]arpeggios in |C[b]| and G /[disc2]with a metronome"
               "/Then:/[decimal1]chords /[decimal1]the riff itself /Tempo plan for the week:"
               "/[0,0][c]Key[b]/[0,1][c]Tempo[b]/[0,2][c]Bars[b]" + body + "/Keep the wrist loose."
            << "[0.75 0.75 0.05 0.75]";
        // The bullets, numbers and tabs are part of the text here, so no block has a list prefix.
        // The double slashes are empty paragraphs the file really holds.
        QTest::newRow("pandoc")
            << "pandoc-lists-tables.rtf"
            << QString::fromUtf8("[c]Practice plan[b]//Warm-up before the riff:/\u2022\tslow scales/\u2022\tarpeggios in |C[b]| and G"
                                 "/\u2013\twith a metronome/Then:/1.\tchords/2.\tthe riff itself/Tempo plan for the week:")
                   + "/[0,0]Key/[0,1]Tempo/[0,2]Bars" + body + "//Keep the wrist loose."
            << "[0 0 1 0]";
    }
    void listsAndTablesSurviveAnEdit()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QFETCH(QString, borders);
        const RtfReadResult r = readRtf(readFile(QStringLiteral(RTF_FIXTURES "/") + file));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join('\n')));
        QCOMPARE(runs(*r.document), expected);
        // Borders do not show in runs(), so one cell's four values, in the order top, left,
        // bottom, right, are searched for in the long form.
        QVERIFY2(everything(*r.document).contains(borders), qPrintable(everything(*r.document)));

        // The edit is made on the document that was read, so the comparison after saving covers
        // changed and unchanged text alike.
        replaceWord(*r.document, "slow", "fast");
        const QByteArray saved = writeRtf(*r.document);
        const RtfReadResult back = readRtf(saved);
        QVERIFY2(back.messages.isEmpty(), qPrintable(back.messages.join('\n')));
        QCOMPARE(everything(*back.document), everything(*r.document));
        // "slow" occurs once in each expected text, so replacing all of its occurrences here
        // matches the single replacement in the document.
        QCOMPARE(runs(*back.document), QString(expected).replace("slow", "fast"));
    }

    // Every seed of the fuzzing corpus keeps what was read through an edit and a save, and its
    // file settles after one save.
    void corpusSurvivesAnEdit_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(RTF_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        // A wrong or missing directory gives an empty list and no rows, which would test nothing;
        // the lower bound turns that into a failure.
        QVERIFY(files.size() >= 6);
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }
    void corpusSurvivesAnEdit()
    {
        QFETCH(QString, path);
        const RtfReadResult r = readRtf(readFile(path));
        // A seed may hold no word at all. The cursor is then null, the edit is left out and the
        // save is still checked.
        QTextCursor word = r.document->find(QRegularExpression("\\b[A-Za-z]+\\b"));
        if (!word.isNull())
            word.insertText("Edited");
        const QByteArray saved = writeRtf(*r.document);
        const RtfReadResult back = readRtf(saved);
        // Saving adds no complaint: what could not be read the first time is kept as it was.
        for (const QString &message : back.messages)
            QVERIFY2(r.messages.contains(message), qPrintable(message));
        QCOMPARE(everything(*back.document), everything(*r.document));
        QCOMPARE(writeRtf(*back.document), saved);
    }

    void pastedListsAndTablesAreWritten()
    {
        // Rich text pasted into a note, as the field takes it from the clipboard.
        QTextDocument doc;
        // Brings in a nested list, a bordered table and a merged cell through Qt's HTML import, so
        // the formats are made by Qt and not by the RTF reader.
        QTextCursor(&doc).insertFragment(QTextDocumentFragment::fromHtml(
            "<ul><li>one</li><li>two<ol type=\"i\"><li>deep</li></ol></li></ul>"
            "<table border=\"1\" cellpadding=\"3\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
            "<tr><td colspan=\"2\">wide</td></tr></table>"
            "<p>after</p>"));
        const QByteArray rtf = writeRtf(doc);
        // Looks at the written words themselves, so that lists and tables are real ones in the
        // file. \ls2\ilvl1 is the inner list, a list of its own on the second level.
        for (const char *word : {"\\listtable", "\\listoverridetable", "\\ls1", "\\ls2\\ilvl1", "\\listtext",
                                 "\\trowd", "\\clbrdrt\\brdrs", "\\cellx", "\\cell", "\\row"})
            QVERIFY2(rtf.contains(word), word);
        const RtfReadResult back = readRtf(rtf);
        QVERIFY2(back.messages.isEmpty(), qPrintable(back.messages.join('\n')));
        // A table is always followed by a paragraph, here an empty one before the pasted paragraph.
        QCOMPARE(runs(*back.document), QString("[disc1]one/[disc1]two/[roman2]deep/[0,0]a/[0,1]b/[1,0]c/[1,1]d/[2,0]wide//after"));
        // The first "a" of the text is the one in the table's first cell, as none of the list
        // items contains that letter; its block leads to the table.
        const QTextTable *table = QTextCursor(back.document->findBlock(back.document->find("a").position()))
                                      .currentTable();
        QVERIFY(table);
        QCOMPARE(table->cellAt(0, 0).format().toTableCellFormat().topBorder(), 1.0);
        QCOMPARE(table->cellAt(2, 0).columnSpan(), 2);
    }

    void loadingIsNotAnEdit()
    {
        QTextDocument doc;
        QTextCursor(&doc).insertText("typed before");
        // Makes sure there is something to undo first. Without it the check after loading would
        // pass even if loading left the history alone.
        QVERIFY(doc.isUndoAvailable());
        readRtfInto(doc, wrap("loaded\\par second"));
        QVERIFY(!doc.isUndoAvailable());
        // Loading must clear the history yet leave undo switched on, or the user's next edits
        // could not be taken back.
        QVERIFY(doc.isUndoRedoEnabled());
        QCOMPARE(doc.toPlainText(), QString("loaded\nsecond"));
    }

    void opaquePictureIsWrittenBackUnchanged()
    {
        // The size words and the hex digits must come back in this exact order and spelling, since
        // the check looks for the whole group as one piece of bytes.
        const QByteArray blob = "{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal200\\pichgoal100 0102ff}";
        const RtfReadResult r = readRtf(wrap("a" + blob + "b"));
        QVERIFY(writeRtf(*r.document).contains(blob));
    }

    void opaquePictureFrameCostsLittleMemory()
    {
        // A picture that cannot be shown claims the largest frame; many of them once took gigabytes.
        const QByteArray blob = "{\\pict\\wmetafile8\\picwgoal80000\\pichgoal80000 00}";
        const RtfReadResult big = readRtf(wrap(blob + blob));
        QCOMPARE(runs(*big.document), QString("[img 4000x4000 opaque]|[img 4000x4000 opaque]"));
        for (QTextBlock block = big.document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QVariant frame = big.document->resource(
                    QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()));
                QVERIFY(frame.userType() == QMetaType::QImage);
                // 4096 bytes are enough for 32 x 32 pixels of four bytes, so the stored frame must
                // be a small image that is stretched when drawn.
                QVERIFY2(frame.value<QImage>().sizeInBytes() <= 4096, "the frame is not held at full size");
            }

        // The frame is still drawn at the picture's size, as an even tint on white.
        const RtfReadResult small = readRtf(wrap("{\\pict\\wmetafile8\\picwgoal200\\pichgoal100 00}"));
        QImage page(60, 40, QImage::Format_ARGB32);
        page.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before its
            // pixels are read below.
            QPainter painter(&page);
            small.document->drawContents(&painter);
        }
        // Grows into the smallest rectangle around all pixels that are no longer white; uniting
        // with a null rectangle gives the other one, so the first hit starts it.
        QRect tinted;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255))
                    tinted |= QRect(x, y, 1, 1);
        // The frame should be 200 / 20 by 100 / 20, that is 10 x 5. One pixel more is accepted
        // each way, because an edge between two pixels may touch both.
        QVERIFY2(tinted.width() >= 10 && tinted.width() <= 11 && tinted.height() >= 5 && tinted.height() <= 6,
                 qPrintable(QStringLiteral("tinted %1x%2").arg(tinted.width()).arg(tinted.height())));
    }

    void writesWhatTheFieldHolds()
    {
        // A document made as the note field makes it: pixel fonts, a pasted QImage, Unicode.
        QTextDocument doc;
        QFont base("Liberation Sans");
        base.setPixelSize(24);
        doc.setDefaultFont(base);
        QTextCursor c(&doc);
        QTextCharFormat f;
        f.setProperty(QTextFormat::FontPixelSize, 24);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(0, 0, 200));
        // Braces and the backslash have a meaning in RTF and must be escaped on writing, next to
        // characters that need Unicode escapes.
        c.insertText(QString::fromUtf8("G\u00e9nial \u266b {x}\\"), f);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centred);
        // The resource is a QImage and not encoded bytes, so the writer has to encode it itself.
        // The picture's format names no size either, and 4x3 must come from the image.
        doc.addResource(QTextDocument::ImageResource, QUrl("pasted"), smallPicture());
        QTextImageFormat img;
        img.setName("pasted");
        c.insertImage(img);

        const QByteArray rtf = writeRtf(doc);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        // All other characters must be written as escapes, so that the file reads the same
        // whatever code page a reader assumes.
        for (char ch : rtf)
            QVERIFY2(uchar(ch) < 0x80, "the RTF is plain ASCII");
        const RtfReadResult back = readRtf(rtf);
        QVERIFY(back.messages.isEmpty());
        QCOMPARE(runs(*back.document),
                 QString::fromUtf8("G\u00e9nial \u266b {x}\\[b fg#0000c8]/[c][img 4x3]"));
        QTextBlock last = back.document->lastBlock();
        const QTextImageFormat pictureFormat = last.begin().fragment().charFormat().toImageFormat();
        const QImage pixels = QImage::fromData(
            back.document->resource(QTextDocument::ImageResource, QUrl(pictureFormat.name())).toByteArray());
        // The exact pixels must return, which rules out a lossy format for a pasted picture.
        QCOMPARE(pixels.convertToFormat(QImage::Format_RGB32), smallPicture());
        QTextCursor at(back.document.get());
        at.setPosition(1);
        // The run itself names no family, so the family found here comes from the default font set
        // above and must have been written to the file.
        QCOMPARE(at.charFormat().intProperty(QTextFormat::FontPixelSize), 24);
        QCOMPARE(at.charFormat().fontFamilies().toStringList(), QStringList{"Liberation Sans"});
    }

    void raisedRunsAreEndedExplicitly()
    {
        // LibreOffice loses a superscript run and the paragraph break after it unless the raising
        // is ended by \nosupersub before the next \plain, \par or the end of the note.
        const RtfReadResult r = readRtf(wrap("x{\\super 2} H{\\sub 2}O \\\\super\\par{\\super end}\\par"
                                             "\\super\\par\\pard\\plain last{\\super 3}"));
        const QByteArray written = writeRtf(*r.document);
        bool raised = false;
        QStringList faults;
        // Walks the written bytes from one backslash to the next and keeps in raised whether a
        // \super or \sub is still open at that point.
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (written.at(i) != '\\')
                continue;
            // Moves on to the character after the backslash. For an escaped backslash the word is
            // empty and i stays on the second one, so that it does not start a control word of its
            // own.
            qsizetype end = ++i;
            while (end < written.size() && std::isalpha(static_cast<unsigned char>(written.at(end))))
                ++end;
            // The word is the letters alone, without a number, so \par is not mistaken for \pard.
            const QByteArray word = written.mid(i, end - i);
            if (word == "super" || word == "sub")
                raised = true;
            else if (word == "nosupersub")
                raised = false;
            else if (raised && (word == "plain" || word == "par" || word == "page"))
                faults << QString::fromLatin1(written.mid(qMax(qsizetype(0), i - 30), 40));
            // Goes to the word's last letter, and the loop's own step then passes it. With an
            // empty word, end - 1 would lie on the backslash already handled, hence the qMax.
            i = qMax(i, end - 1);
        }
        if (raised)
            faults << "at the end";
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(" | ")));
        QCOMPARE(runs(*readRtf(written).document), runs(*r.document));
        QCOMPARE(runs(*r.document), QString("x|2[sup]| H|2[sub]|O \\super/end[sup]//last|3[sup]"));
    }

    // A colour the file cannot hold as it is: a see-through one is laid onto the white paper, one
    // that shows nothing is left out, so nothing turns into black bars once the note is read again.
    void seeThroughBrushes_data()
    {
        QTest::addColumn<QVariant>("foreground"); // a QBrush, or none for no property
        QTest::addColumn<QVariant>("background");
        QTest::addColumn<QString>("expected");
        // RTF has no gradients; the expected result is the colour of the first stop, red.
        QLinearGradient gradient(0, 0, 10, 0);
        gradient.setColorAt(0, QColor(255, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 255));
        // A picture brush has no single colour to write, so it is expected to be left out even
        // though its pixels are black.
        QImage texture(2, 2, QImage::Format_RGB32);
        texture.fill(Qt::black);
        const QVariant none;
        const auto brush = [](const QBrush &b) { return QVariant::fromValue(b); };
        QTest::newRow("transparent background") << none << brush(QBrush(Qt::transparent)) << "word";
        QTest::newRow("transparent red background") << none << brush(QBrush(QColor(255, 0, 0, 0))) << "word";
        // Laid on white with alpha 128, a channel of 0 becomes 255 x 127 / 255 = 127, which is 7f,
        // while channels at 255 stay: ffff7f.
        QTest::newRow("half-transparent yellow background") << none << brush(QBrush(QColor(255, 255, 0, 128))) << "word[bg#ffff7f]";
        QTest::newRow("half-transparent black background") << none << brush(QBrush(QColor(0, 0, 0, 128))) << "word[bg#7f7f7f]";
        // Even the least transparency is blended: with alpha 254 the white adds 1 to the empty
        // channels, giving 01.
        QTest::newRow("nearly opaque background") << none << brush(QBrush(QColor(0, 128, 0, 254))) << "word[bg#018001]";
        QTest::newRow("opaque background") << none << brush(QBrush(QColor(0, 255, 0))) << "word[bg#00ff00]";
        // Here the property is set but the brush paints nothing, so it must count as no colour and
        // not as the brush's black.
        QTest::newRow("no brush") << brush(QBrush(Qt::NoBrush)) << brush(QBrush(Qt::NoBrush)) << "word";
        QTest::newRow("gradient background") << none << brush(QBrush(gradient)) << "word[bg#ff0000]";
        QTest::newRow("picture background") << none << brush(QBrush(texture)) << "word";
        QTest::newRow("transparent text colour") << brush(QBrush(Qt::transparent)) << none << "word";
        // Alpha 64 leaves 191 parts of white: red and green become bf and blue stays ff.
        QTest::newRow("half-transparent text colour") << brush(QBrush(QColor(0, 0, 255, 64))) << none << "word[fg#bfbfff]";
        QTest::newRow("black text on a transparent background")
            << brush(QBrush(QColor(0, 0, 0, 255))) << brush(QBrush(QColor(0, 0, 0, 0))) << "word[fg#000000]";
    }
    void seeThroughBrushes()
    {
        QFETCH(QVariant, foreground);
        QFETCH(QVariant, background);
        QFETCH(QString, expected);
        QTextDocument doc;
        QTextCharFormat f;
        // An invalid variant means that the property is not set at all, which is a different case
        // from a brush that paints nothing.
        if (foreground.isValid())
            f.setForeground(foreground.value<QBrush>());
        if (background.isValid())
            f.setBackground(background.value<QBrush>());
        QTextCursor(&doc).insertText("word", f);
        const QByteArray rtf = writeRtf(doc);
        // Checks the file as well as the result, because the reader drops a background of the
        // text's own colour and could hide a wrongly written black one.
        QCOMPARE(rtf.contains("\\highlight"), expected.contains("bg#"));
        QCOMPARE(rtf.contains("\\cf"), expected.contains("fg#"));
        const RtfReadResult back = readRtf(rtf);
        QCOMPARE(runs(*back.document), expected);
    }

    // Lists copied from LibreOffice Writer: its clipboard holds HTML whose every run has a
    // transparent background (fixtures/rtf/source/libreoffice-clipboard.html, taken from its
    // clipboard). Pasted and saved, the note reads back as it was pasted.
    void pastedLibreOfficeListsKeepTheirLooks()
    {
        const QByteArray html = readFile(QStringLiteral(RTF_FIXTURES "/source/libreoffice-clipboard.html"));
        QVERIFY(!html.isEmpty());
        QTextDocument doc;
        QTextCursor(&doc).insertFragment(QTextDocumentFragment::fromHtml(QString::fromUtf8(html), &doc));
        // Kept as the reference before saving; the expected text is made from it by taking away
        // the transparent backgrounds.
        const QString pasted = runs(doc);
        // What Qt makes of the clipboard: runs with a transparent background brush.
        QVERIFY2(pasted.contains("bg#000000"), qPrintable(pasted));
        const QByteArray rtf = writeRtf(doc);
        // Only the one run marked yellow has a background.
        QVERIFY2(rtf.count("\\highlight") == 1, rtf.constData());
        const RtfReadResult back = readRtf(rtf);
        QVERIFY2(back.messages.isEmpty(), qPrintable(back.messages.join('\n')));
        QString expected = pasted;
        // With its leading space first, then alone: "[fg#000000 bg#000000]" becomes "[fg#000000]",
        // and "[bg#000000]" becomes "[]", which the next line removes.
        expected.remove(QStringLiteral(" bg#000000")).remove(QStringLiteral("bg#000000"));
        expected.remove(QStringLiteral("[]"));
        // The empty paragraph after the paste ends the file with \par, which word processors
        // write after every last paragraph: it opens no paragraph on reading.
        if (expected.endsWith(QLatin1Char('/')))
            expected.chop(1);
        QCOMPARE(runs(*back.document), expected);
        // The same result spelled out, so the check does not rest on the derived string alone.
        QCOMPARE(runs(*back.document),
                 QString::fromUtf8("Chords to learn: \u00bd, \u266f \u266d \u266e, em[fg#000000]/"
                                   "[disc1]C major and A minor[fg#000000]| /"
                                   "[disc1]F\u266f minor, [fg#000000]|marked yellow[b bg#ffff00]| /"
                                   "[disc1]B\u266d major \U0001D11E[fg#000000]/"
                                   "[decimal1]Slow practice[fg#000000]| /[decimal1]Metronome at 80[fg#000000]| /"
                                   "[decimal1]Record a take[fg#000000]"));
    }

    // Notes saved before with a see-through background as black: a background of the text's own
    // colour hides the text, so it is not shown; any other background stays.
    void hiddenTextIsShownAgain_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Colour 1 is black, 2 is white and 3 is pink; 0 is the automatic colour.
        const QByteArray colours = "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green200\\blue200;}";
        // Automatic text counts as black, so a black background hides it just as it hides text set
        // to black.
        QTest::newRow("black on automatic text") << colours + "\\highlight1 bar" << "bar";
        QTest::newRow("black on black text") << colours + "\\cf1\\highlight1 bar" << "bar[fg#000000]";
        QTest::newRow("black as \\cb") << colours + "\\cb1 bar" << "bar";
        QTest::newRow("white on white text") << colours + "\\cf2\\highlight2 bar" << "bar[fg#ffffff]";
        // Text and background differ, so the words can be read and the black background must stay.
        QTest::newRow("white text on black") << colours + "\\cf2\\highlight1 bar" << "bar[fg#ffffff bg#000000]";
        QTest::newRow("pink background") << colours + "\\highlight3 bar" << "bar[bg#ffc8c8]";
        QTest::newRow("automatic background") << colours + "\\highlight0 bar" << "bar";
    }
    void hiddenTextIsShownAgain()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(runs(*readRtf(wrap(body)).document), expected);
    }

    // Characters beyond the code page: written as \uN with the '?' every reader reads right, read
    // back by this program and, where it is installed, by pandoc without losing the next character.
    void symbolsReadEverywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("signs and a fraction") << QString::fromUtf8("\u00bd, \u266f \u266d \u266e, em");
        QTest::newRow("signs between letters") << QString::fromUtf8("x\u266fy\u266dz\u266e.");
        QTest::newRow("Greek and Cyrillic") << QString::fromUtf8("\u03b1\u03b2 \u0416! end");
        QTest::newRow("beyond the first 65536") << QString::fromUtf8("\U0001D11E clef, \U0001D122.");
        QTest::newRow("Western upper half") << QString::fromUtf8("caf\u00e9 \u2014 na\u00efve \u20ac5");
    }
    void symbolsReadEverywhere()
    {
        QFETCH(QString, text);
        QTextDocument doc;
        QTextCursor(&doc).insertText(text);
        const QByteArray rtf = writeRtf(doc);
        QVERIFY2(!QRegularExpression("\\\\u-?[0-9]+ ?[?]").match(QString::fromLatin1(rtf)).hasMatch(), rtf.constData());
        QCOMPARE(readRtf(rtf).document->toPlainText(), text);

        const QString pandoc = QStandardPaths::findExecutable("pandoc");
        // By now this program's own reading has been checked, so skipping leaves out just the
        // comparison with the other reader.
        if (pandoc.isEmpty())
            QSKIP("pandoc is not installed");
        QProcess reader;
        // Without line wrapping the text comes back on one line and can be compared as it is.
        reader.start(pandoc, {"-f", "rtf", "-t", "plain", "--wrap=none"});
        QVERIFY(reader.waitForStarted());
        reader.write(rtf);
        // Ends the program's input; it reads to the end before converting and would otherwise wait
        // until the timeout.
        reader.closeWriteChannel();
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        QString read = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
        // Older pandoc gives each half of a character beyond the first 65536 as U+FFFD: what
        // matters here is that nothing after it is lost.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            // Takes the first pair of replacement characters still left. The loop meets the
            // surrogate pairs in text order, so each is put back where it was lost; with a reader
            // that keeps them nothing is found.
            const qsizetype halves = read.indexOf(QString(2, QChar(0xFFFD)));
            if (text.at(i).isHighSurrogate() && halves >= 0)
                read.replace(halves, 2, text.mid(i, 2));
        }
        QCOMPARE(read, text);
    }

    // Both forms of the '?' after \uN, other counts of skipped characters, and characters beyond
    // the first 65536 as two halves.
    void readsUnicodeFallbacks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain question mark") << QByteArray("\\u9839?x") << QString::fromUtf8("\u266fx");
        QTest::newRow("question mark as hex") << QByteArray("\\u9839\\'3fx") << QString::fromUtf8("\u266fx");
        // The space ends the number and is not the character to skip; the "?" after it is.
        QTest::newRow("question mark after a space") << QByteArray("\\u8226 ?x") << QString::fromUtf8("\u2022x");
        QTest::newRow("no replacement") << QByteArray("\\uc0\\u9839 x") << QString::fromUtf8("\u266fx");
        // Both hex escapes are skipped and x stays; the same count then takes a and b after the
        // second sign.
        QTest::newRow("two replacements") << QByteArray("\\uc2\\u9839\\'3f\\'3fx\\u9837ab") << QString::fromUtf8("\u266fx\u266d");
        QTest::newRow("count kept by its group") << QByteArray("{\\uc2\\u9839??}\\u9837?x") << QString::fromUtf8("\u266f\u266dx");
        // -10188 + 65536 = 55348 (D834) and -8930 + 65536 = 56606 (DD1E), the halves of U+1D11E.
        // The last row gives the same two numbers unsigned.
        QTest::newRow("negative halves") << QByteArray("\\u-10188?\\u-8930?x") << QString::fromUtf8("\U0001D11Ex");
        QTest::newRow("negative halves, hex") << QByteArray("\\u-10188\\'3f\\u-8930\\'3fx") << QString::fromUtf8("\U0001D11Ex");
        QTest::newRow("positive halves") << QByteArray("\\u55348\\'3f\\u56606\\'3fx") << QString::fromUtf8("\U0001D11Ex");
    }
    void readsUnicodeFallbacks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(readRtf(wrap(body)).document->toPlainText(), expected);
    }

    void damagedInputGivesWhatCanBeRead_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truncated") << QByteArray("{\\rtf1 Hello {\\b World") << "Hello |World[b]";
        // An escape without two hex digits gives no character, and what follows it is read as
        // ordinary text: "zz" and "4" stay.
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << "azzb4";
        // One brace too many must neither end the reading nor upset the styles: b is still read,
        // and without bold.
        QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 {\\b a}}}b}") << "a[b]|b";
        // The count goes far beyond the end of the input and beyond 32 bits; the picture is given
        // up and the text before it stays.
        QTest::newRow("huge bin") << QByteArray("{\\rtf1 keep{\\pict\\pngblip\\bin999999999999 xx}}") << "keep";
        QTest::newRow("negative bin") << QByteArray("{\\rtf1 keep\\bin-5 x}") << "keep";
        // The data breaks off at a bad digit, so the picture is kept opaque. With no goal size and
        // nothing to decode it gets a 32x32 frame.
        QTest::newRow("bad picture hex")
            << QByteArray("{\\rtf1 a{\\pict\\pngblip 89zz50}b}") << "a|[img 32x32 opaque]|b";
        QTest::newRow("not rtf") << QByteArray("just words") << "just words";
        // Groups nested this deep lose their text, but their braces must still be counted, so that
        // " end" is found back at the outer level. The depth would also exhaust the stack of a
        // reader that recursed per group.
        QTest::newRow("deep nesting")
            << QByteArray("{\\rtf1 top") + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " end}"
            << "top end";
        QTest::newRow("huge parameters") << QByteArray("{\\rtf1\\fs99999999999999999999 \\uc99999999 \\u99999999 x}")
                                         << QString::fromUtf8("\ufffd");
    }
    void damagedInputGivesWhatCanBeRead()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        const RtfReadResult r = readRtf(rtf);
        QCOMPARE(runs(*r.document), expected);
        // Damage has to be reported as well as survived. Numbers that are too large are the
        // exception and need not leave a message.
        if (!QByteArray(QTest::currentDataTag()).startsWith("huge param"))
            QVERIFY(!r.messages.isEmpty());
    }

    void limitsAreKept()
    {
        RtfLimits limits;
        limits.maxInputBytes = 20;
        RtfReadResult r = readRtf("{\\rtf1 0123456789abcdefghij}", limits);
        // "{\rtf1 " takes 7 of the 20 bytes, which leaves 13 characters of text.
        QCOMPARE(r.document->toPlainText(), QString("0123456789abc"));
        QVERIFY(!r.messages.isEmpty());
        QVERIFY(r.tooLarge);

        // Paragraphs and cells beyond what a note shows: reading stops and says so.
        limits = RtfLimits{};
        // Eleven paragraphs go over the limit of ten and ten do not: the \par after the last one
        // opens no further paragraph that would count.
        limits.maxBlocks = 10;
        r = readRtf(wrap(QByteArray("a\\par ").repeated(11)), limits);
        QVERIFY(r.tooLarge);
        r = readRtf(wrap(QByteArray("a\\par ").repeated(10)), limits);
        QVERIFY(!r.tooLarge);

        limits = RtfLimits{};
        limits.maxPictureBytes = 10;
        r = readRtf(wrap("a{\\pict\\pngblip " + pngHex() + "}b"), limits);
        // The picture is left out altogether, not kept as a frame, and the text on both sides
        // joins into one run.
        QCOMPARE(runs(*r.document), QString("ab"));
        QVERIFY(!r.messages.isEmpty());

        // A table of more cells than a note can hold: the last rows are joined, and reading stays quick.
        QByteArray rows;
        // 26000 rows of two cells are 52000 cells. The table read back has 25000 rows, or 50000
        // cells, with the default limits.
        for (int i = 0; i < 26000; ++i)
            rows += "\\intbl a\\cell b\\cell\\row";
        r = readRtf(wrap(rows));
        const auto *table = qobject_cast<QTextTable *>(r.document->rootFrame()->childFrames().value(0));
        QVERIFY(table);
        QCOMPARE(table->columns(), 2);
        QCOMPARE(table->rows(), 25000);
        QVERIFY(!r.messages.isEmpty());

        // A tiny file that claims an enormous picture: the size is checked before decoding.
        limits = RtfLimits{};
        // The test picture has 4 x 3 = 12 pixels, just over this limit, although its file is
        // small.
        limits.maxPicturePixels = 10;
        r = readRtf(wrap("a{\\pict\\pngblip " + pngHex() + "}b"), limits);
        QCOMPARE(runs(*r.document), QString("ab"));
    }

    void mangledFilesNeverCrash()
    {
        // Holds one of each thing with parsing rules of its own: a colour table, hex and Unicode
        // escapes, a picture, a field and a \bin count, so random damage can hit any of them.
        const QByteArray good = wrap("{\\colortbl;\\red1\\green2\\blue3;}\\b x\\'e9\\u233?{\\pict\\pngblip "
                                     + pngHex() + "}{\\field{\\*\\fldinst a}{\\fldrslt b}}\\par\\qc y\\bin3 abc");
        // The fixed seed makes each run try the same 400 files, so a crash can be repeated.
        QRandomGenerator random(18);
        for (int round = 0; round < 400; ++round) {
            QByteArray bad = good;
            const int edits = 1 + random.bounded(6);
            for (int e = 0; e < edits; ++e) {
                // The size cannot reach zero here: six edits remove at most 42 bytes, fewer than
                // the header that wrap adds to the body.
                const int at = random.bounded(int(bad.size()));
                switch (random.bounded(3)) {
                case 0: bad[at] = char(random.bounded(256)); break;
                case 1: bad.remove(at, random.bounded(8)); break;
                // Inserts one of the characters that steer the parser: a brace, a quote or, twice
                // as often as the others, a backslash.
                default: bad.insert(at, "{\\\\'}"[random.bounded(5)]); break;
                }
            }
            // Cuts at any length from nothing to the whole file, so the empty input is among the
            // cases.
            bad.truncate(random.bounded(int(bad.size()) + 1));
            const RtfReadResult r = readRtf(bad);
            // Whatever was read must also be writable. The result is not compared, since getting
            // through without a crash is the test.
            writeRtf(*r.document);
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included here,
// after the class, for its meta-object to be built.
LUMICORD_TEST_MAIN_GUI(TestRichTextRtf)
#include "tst_rich_text_rtf.moc"
