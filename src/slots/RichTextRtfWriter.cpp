#include "RichTextRtf.h"

#include "RtfCodePages.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>
#include <utility>

namespace lumicord {

namespace {

int twips(double pixels)
{
    return int(std::lround(pixels * 20.0));
}

// Text as RTF: ASCII as it is, the Western upper half as \'hh, everything else as \uN with '?'
// for readers that know no Unicode.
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
            out += "\\u" + QByteArray::number(qint16(ch)) + '?';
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
    // One pixel is one point (see the header); formats from elsewhere may carry points.
    double size = 0;
    if (f.hasProperty(QTextFormat::FontPixelSize))
        size = f.intProperty(QTextFormat::FontPixelSize);
    else if (f.hasProperty(QTextFormat::FontPointSize))
        size = f.fontPointSize();
    else if (fallback.pixelSize() > 0)
        size = fallback.pixelSize();
    else
        size = fallback.pointSizeF();
    return qMax(1, int(std::lround(size * 2)));
}

QColor brushColor(const QTextCharFormat &f, QTextFormat::Property property)
{
    if (!f.hasProperty(property))
        return {};
    const QBrush brush = f.brushProperty(property);
    if (brush.style() == Qt::NoBrush)
        return {};
    return brush.color();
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
    QByteArray charWords(const QTextCharFormat &f);
    QByteArray blockWords(const QTextBlockFormat &f);
    void writePicture(QByteArray &out, const QTextImageFormat &f);

    QByteArray endRaised();

    const QTextDocument &mDoc;
    QStringList mFonts;
    QList<QRgb> mColors;
    bool mRaised = false; // the words last written turned on \super or \sub
};

// LibreOffice drops a superscript run, and the paragraph break after it, when the superscript is
// ended by \plain or \par rather than by \nosupersub; so every raised run is ended explicitly.
QByteArray Writer::endRaised()
{
    return std::exchange(mRaised, false) ? QByteArray("\\nosupersub") : QByteArray();
}

QByteArray Writer::charWords(const QTextCharFormat &f)
{
    const QFont base = mDoc.defaultFont();
    QByteArray w = endRaised() + "\\plain\\f" + QByteArray::number(fontIndex(familyOf(f, base.family()))) + "\\fs"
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

QByteArray Writer::blockWords(const QTextBlockFormat &f)
{
    QByteArray w = "\\pard";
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

QByteArray Writer::run()
{
    QByteArray body;
    fontIndex(mDoc.defaultFont().family());
    for (QTextBlock block = mDoc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (block != mDoc.begin()) {
            body += endRaised();
            body += bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? "\\page\n" : "\\par\n";
        }
        body += blockWords(bf);
        if (block.length() <= 1) {
            // An empty paragraph's mark shows nothing raised, and \nosupersub before its \par
            // would take the raising away again on reading.
            QTextCharFormat mark = block.charFormat();
            mark.clearProperty(QTextFormat::TextVerticalAlignment);
            body += charWords(mark);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            body += charWords(cf);
            if (cf.isImageFormat()) {
                // One picture per object character of the fragment.
                for (const QChar ch : fragment.text())
                    if (ch == QChar::ObjectReplacementCharacter)
                        writePicture(body, cf.toImageFormat());
            } else {
                appendEscaped(body, fragment.text());
            }
        }
    }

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
