#include "RichTextRtf.h"

#include "RtfCodePages.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPointer>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace lumicord {

namespace {

// ShapeInst is a drawing shape's description, where only its box and its picture ("pib") are read:
// ShapePropName collects a property's name, ShapePicture is the value of the picture property.
// ListText is the number or bullet a writer put before a list paragraph for readers that know no
// lists; ListTable, ListLevelText and ListOverrides describe the lists; Pn is the older paragraph
// numbering.
enum class Dest {
    Text, Skip, FontTable, ColorTable, Pict, ShapeInst, ShapePropName, ShapePicture,
    ListText, ListTable, ListLevelText, ListOverrides, Pn
};

bool isText(Dest d)
{
    return d == Dest::Text || d == Dest::ListText;
}

struct CharState
{
    int font = 0; // without \deff, font 0 is the default
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0; // 0 normal, 1 superscript, -1 subscript
    int foreground = 0;
    int background = 0;
    bool hidden = false; // \v: text that is not shown
    bool operator==(const CharState &) const = default;
};

struct ParaState
{
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int list = 0;       // \ls: the list the paragraph is an item of; 0 for none
    int listLevel = 0;  // \ilvl
    int oldListStyle = 0; // the older numbering (\pn): a QTextListFormat::Style, 0 for none
    int oldListLevel = 0;
    bool inTable = false;
    bool operator==(const ParaState &) const = default;
};

// One level of a list of the list table: how its items are numbered.
struct ListLevel
{
    int nfc = 0;  // 0 decimal, 1 and 2 upper and lower roman, 3 and 4 upper and lower letter, 23 bullet
    QString text; // the number's text: its length, then characters, levels as codes 0 to 8
};

struct ListDefinition
{
    int depth = -1; // stack size of the \list group while it is read
    qint64 id = 0;
    QList<ListLevel> levels;
};

struct ListOverride
{
    int depth = -1;
    qint64 listId = 0;
    int number = 0;
};

// A table row's cells as its definition gives them: right edges and borders.
struct CellDefinition
{
    int right = 0;            // twips from the row's left edge
    double border[4] = {-1, -1, -1, -1}; // top, left, bottom, right in pixels; -1 for none
    int widthType = 0;        // \clftsWidth: 1 as wide as its text needs, 2 a share of the page
    int width = 0;            // \clwWidth: with type 2, fiftieths of a per cent
    bool mergedWithLeft = false;  // \clmrg: covered by the cell before it
    bool mergedWithAbove = false; // \clvmrg: covered by the cell above it
    int shading = 0;              // \clcbpat: the colour table's entry of its background; 0 for none
};

struct State
{
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
    qsizetype groupStart = 0;
};

struct Font
{
    QString name;
    int codePage = 0;
    QByteArray nameBytes;
};

struct Picture
{
    int depth = -1; // stack size of the group holding the picture; -1 when none is read
    qsizetype groupStart = 0;
    QByteArray kind; // "png", "jpeg" or the name of a kind not shown
    QByteArray data;
    int nibble = -1;
    qint64 picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    bool tooLarge = false;
};

// A drawing shape around a picture: a word processor may give a picture as a shape and nothing else.
struct Shape
{
    int depth = -1; // stack size of the \shp group; -1 outside shapes
    qint64 left = 0, top = 0, right = 0, bottom = 0; // its box in twips
    bool pictureTaken = false; // its picture was read, so its drawn fallback is not wanted
};

// Destinations whose text is never shown, even when a writer forgot to mark them with \*.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> words = {
        "info", "stylesheet", "revtbl", "rsidtbl", "fldinst",
        "objdata", "objclass", "objname", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "xmlnstbl",
        "themedata", "colorschememapping", "latentstyles", "datastore", "generator", "falt",
        "panose", "nonshppict", "sp", "sn", "sv", "filetbl", "pgdsctbl", "template",
        "bkmkstart", "bkmkend", "docvar", "userprops", "xe", "tc", "txe", "mmathPr", "fchars",
        "lchars", "listpicture", "pgptbl", "protusertbl", "operator", "author", "title",
        "subject", "keywords", "comment", "doccomm"};
    return words;
}

// Destinations marked with \* that are still read.
const QSet<QByteArray> &readStarredDestinations()
{
    static const QSet<QByteArray> words = {"shppict", "pict", "fldrslt", "result", "shprslt", "shpinst",
                                           "listtable", "listoverridetable", "pn", "listtext", "pntext"};
    return words;
}

class Reader
{
public:
    Reader(QTextDocument &document, const QByteArray &input, const RtfLimits &limits)
        : mDoc(document), mIn(input), mLimits(limits), mCursor(&document)
    {
    }

    QStringList run();
    bool tooLarge() const { return mTooLarge; }

private:
    void note(const QString &message)
    {
        if (!mMessages.contains(message))
            mMessages.append(message);
    }

    State &st() { return mStack.last(); }

    void openGroup(qsizetype at);
    void closeGroup(qsizetype at);
    void controlWord(const QByteArray &word, bool hasParam, qint64 param);
    void controlSymbol(char symbol);
    void textByte(char byte);
    void hexByte(int value);
    void unicodeChar(qint64 value);
    void binary(qint64 length);

    void finishDocument();
    // Counts a paragraph or cell made; beyond the limit the note is too large to show and reading
    // stops.
    void countBlock()
    {
        if (++mBlocks <= mLimits.maxBlocks || mStopped)
            return;
        mTooLarge = mStopped = true;
        note(QStringLiteral("The note is too large to show: its %1 hold more than %2 paragraphs and table cells.")
                 .arg(rtfSizeText(mIn.size()))
                 .arg(mLimits.maxBlocks));
    }
    void flushBytes();
    void appendText(const QString &text);
    void flushRun();
    void endParagraph(bool pageBreakAfter);
    QTextCharFormat charFormat();
    QTextBlockFormat blockFormat();
    void setBlockFormat();
    void placeContent();
    void takeListText();
    void appendLevelText(QChar ch)
    {
        if (mListDefinition.depth >= 0 && !mListDefinition.levels.isEmpty()
            && mListDefinition.levels.last().text.size() < 64)
            mListDefinition.levels.last().text.append(ch);
    }
    void listWord(const QByteArray &word, qint64 param);
    void tableWord(const QByteArray &word, int param);
    void endCell();
    void endRow();
    void endTable();
    int textCodePage() const;
    void finishPicture(qsizetype groupEnd);
    void startPicture();
    void shapeWord(const QByteArray &word, bool starred, qint64 param);
    void pictData(char c);

    QTextDocument &mDoc;
    QByteArray mIn;
    RtfLimits mLimits;
    QTextCursor mCursor;
    QStringList mMessages;

    QList<State> mStack;
    int mOverflowDepth = 0;
    bool mStarPending = false;
    int mSkipChars = 0;
    qsizetype mPos = 0;
    bool mEnded = false;
    qsizetype mBlocks = 0; // paragraphs and cells made so far
    bool mTooLarge = false;
    bool mStopped = false; // reading ended early: the note has too many paragraphs and cells

    int mDocCodePage = rtf::Windows1252;
    int mDefaultFont = 0;
    QHash<int, Font> mFonts;
    int mTableFont = -1;
    QList<QColor> mColors;
    int mRed = -1, mGreen = -1, mBlue = -1;

    QByteArray mBytes;
    int mBytesCodePage = rtf::Windows1252;
    QString mRun;
    // The formats last made and the states they were made of: most words and paragraphs keep them.
    std::optional<std::pair<CharState, QTextCharFormat>> mLastCharFormat;
    std::optional<std::tuple<ParaState, bool, QTextBlockFormat>> mLastBlockFormat;
    QTextCharFormat mRunFormat;
    bool mRunFormatValid = false;
    bool mPageBreakBefore = false;

    Picture mPict;
    int mPictureCount = 0;
    Shape mShape;
    QByteArray mShapeProperty;
    // The last paragraph was ended by \par and nothing has been put into the one after it yet.
    bool mAfterPar = false;
    // The paragraph being read has held hidden text and nothing shown yet.
    bool mOnlyHidden = false;

    // Lists: the list table, the numbers paragraphs name lists by, and the lists made so far by
    // list and level.
    QHash<qint64, ListDefinition> mListDefinitions;
    ListDefinition mListDefinition;
    QHash<int, qint64> mListOverrides;
    ListOverride mListOverride;
    QHash<qint64, QPointer<QTextList>> mLists;
    QString mListText;
    int mOldListStyle = 0, mOldListLevel = 0;

    // The table being read, the cell the text goes to, and the rows' definitions.
    QTextTable *mTable = nullptr;
    int mRow = 0, mColumn = 0;
    bool mCellEnded = false, mRowEnded = false;
    QList<CellDefinition> mRowCells;
    CellDefinition mNextCell;
    int mBorderSide = -1;
    int mRowGap = -1;
    QList<QList<CellDefinition>> mTableRows;
    int mTableGap = -1;
};

QStringList Reader::run()
{
    if (mIn.size() > mLimits.maxInputBytes) {
        note(QStringLiteral("The note is too large to show: it has %1, and a note may have at most %2.")
                 .arg(rtfSizeText(mIn.size()), rtfSizeText(mLimits.maxInputBytes)));
        mTooLarge = true;
        mIn.truncate(mLimits.maxInputBytes);
    }
    if (!mIn.startsWith("{\\rtf"))
        note(QStringLiteral("The note does not start as an RTF file."));

    mStack.append(State{});
    const qsizetype n = mIn.size();
    mPos = 0;
    while (mPos < n && !mStopped) {
        const char c = mIn.at(mPos);
        // A stray closing brace must not cost the rest of a damaged note: read on, and say so.
        if (mEnded && c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '\0')
            note(QStringLiteral("The note closes more groups than it opens."));
        if (c == '{') {
            openGroup(mPos);
            ++mPos;
        } else if (c == '}') {
            closeGroup(mPos);
            ++mPos;
        } else if (c == '\\') {
            ++mPos;
            if (mPos >= n)
                break;
            const char d = mIn.at(mPos);
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const qsizetype start = mPos;
                while (mPos < n && mPos - start < 32
                       && ((mIn.at(mPos) >= 'a' && mIn.at(mPos) <= 'z')
                           || (mIn.at(mPos) >= 'A' && mIn.at(mPos) <= 'Z')))
                    ++mPos;
                const QByteArray word = mIn.mid(start, mPos - start);
                bool negative = false;
                bool hasParam = false;
                qint64 param = 0;
                if (mPos < n && mIn.at(mPos) == '-') {
                    negative = true;
                    ++mPos;
                }
                int digits = 0;
                while (mPos < n && mIn.at(mPos) >= '0' && mIn.at(mPos) <= '9') {
                    if (digits < 12)
                        param = param * 10 + (mIn.at(mPos) - '0');
                    ++digits;
                    ++mPos;
                }
                hasParam = digits > 0;
                if (negative)
                    param = -param;
                if (mPos < n && mIn.at(mPos) == ' ')
                    ++mPos;
                controlWord(word, hasParam, param);
            } else if (d == '\'') {
                ++mPos;
                const auto hexDigit = [](char h) {
                    if (h >= '0' && h <= '9')
                        return h - '0';
                    if (h >= 'a' && h <= 'f')
                        return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F')
                        return h - 'A' + 10;
                    return -1;
                };
                int value = -1;
                if (mPos + 2 <= n) {
                    const int hi = hexDigit(mIn.at(mPos));
                    const int lo = hexDigit(mIn.at(mPos + 1));
                    if (hi >= 0 && lo >= 0)
                        value = hi * 16 + lo;
                }
                if (value < 0) {
                    note(QStringLiteral("The note holds a damaged character code."));
                } else {
                    mPos += 2;
                    hexByte(value);
                }
            } else {
                ++mPos;
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            ++mPos;
        } else {
            textByte(c);
            ++mPos;
        }
    }
    if (!mEnded && (mStack.size() > 1 || mOverflowDepth > 0))
        note(QStringLiteral("The note ends before its last group; it may be cut short."));
    finishDocument();
    return mMessages;
}

void Reader::openGroup(qsizetype at)
{
    flushBytes();
    mStarPending = false;
    mSkipChars = 0;
    if (mOverflowDepth > 0 || mStack.size() >= mLimits.maxDepth) {
        if (mOverflowDepth == 0)
            note(QStringLiteral("The note nests its groups too deeply; the deepest were left out."));
        ++mOverflowDepth;
        return;
    }
    State next = st();
    next.groupStart = at;
    mStack.append(next);
}

void Reader::closeGroup(qsizetype at)
{
    flushBytes();
    mStarPending = false;
    mSkipChars = 0;
    if (mOverflowDepth > 0) {
        --mOverflowDepth;
        return;
    }
    if (mStack.size() <= 1) {
        note(QStringLiteral("The note closes more groups than it opens."));
        return;
    }
    if (mPict.depth == mStack.size())
        finishPicture(at);
    if (mShape.depth == mStack.size())
        mShape = Shape{};
    if (mStack.size() == 2) {
        // The document's own group ends: its last paragraph takes the formatting in force here,
        // which stays for anything a damaged file still holds after it.
        flushBytes();
        takeListText();
        flushRun();
        if (mTable && mRowEnded)
            endTable();
        setBlockFormat();
        mEnded = true;
        return;
    }
    const Dest closing = st().dest;
    State &outer = mStack[mStack.size() - 2];
    if (closing == Dest::Pn && outer.dest != Dest::Pn) {
        outer.para.oldListStyle = mOldListStyle;
        outer.para.oldListLevel = mOldListLevel;
    }
    if (mListDefinition.depth == mStack.size()) {
        if (mListDefinitions.size() < 1000)
            mListDefinitions.insert(mListDefinition.id, mListDefinition);
        mListDefinition = ListDefinition{};
    }
    if (mListOverride.depth == mStack.size()) {
        if (mListOverride.number > 0 && mListOverrides.size() < 1000)
            mListOverrides.insert(mListOverride.number, mListOverride.listId);
        mListOverride = ListOverride{};
    }
    if (closing == Dest::FontTable || closing == Dest::ColorTable)
        mLastCharFormat.reset();
    if (closing == Dest::FontTable && mTableFont >= 0 && !mFonts[mTableFont].nameBytes.isEmpty()) {
        Font &f = mFonts[mTableFont];
        f.name = rtf::decode(f.nameBytes, f.codePage ? f.codePage : mDocCodePage).trimmed();
        f.nameBytes.clear();
    }
    mStack.removeLast();
    mRunFormatValid = false;
}

int Reader::textCodePage() const
{
    const auto it = mFonts.constFind(mStack.last().ch.font);
    if (it != mFonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return mDocCodePage;
}

void Reader::textByte(char byte)
{
    State &s = st();
    if (mOverflowDepth > 0 || s.dest == Dest::Skip)
        return;
    if (mSkipChars > 0) {
        --mSkipChars;
        return;
    }
    switch (s.dest) {
    case Dest::Pict:
        pictData(byte);
        return;
    case Dest::ShapePropName:
        if (mShapeProperty.size() < 64)
            mShapeProperty.append(byte);
        return;
    case Dest::ShapeInst:
    case Dest::ShapePicture:
    case Dest::ListTable:
    case Dest::ListOverrides:
    case Dest::Pn:
        return;
    case Dest::ListLevelText:
        appendLevelText(QLatin1Char(byte));
        return;
    case Dest::ColorTable:
        mLastCharFormat.reset();
        if (byte == ';') {
            mColors.append(mRed < 0 && mGreen < 0 && mBlue < 0
                               ? QColor()
                               : QColor(qBound(0, mRed, 255), qBound(0, mGreen, 255), qBound(0, mBlue, 255)));
            mRed = mGreen = mBlue = -1;
        }
        return;
    case Dest::FontTable:
        mLastCharFormat.reset();
        if (mTableFont < 0)
            return;
        if (byte == ';') {
            Font &f = mFonts[mTableFont];
            f.name = rtf::decode(f.nameBytes, f.codePage ? f.codePage : mDocCodePage).trimmed();
            f.nameBytes.clear();
        } else if (mFonts[mTableFont].nameBytes.size() < 256) {
            mFonts[mTableFont].nameBytes.append(byte);
        }
        return;
    default:
        break;
    }
    if (byte == '\t') {
        flushBytes();
        appendText(QStringLiteral("\t"));
        return;
    }
    const int cp = textCodePage();
    if (!mBytes.isEmpty() && cp != mBytesCodePage)
        flushBytes();
    mBytesCodePage = cp;
    mBytes.append(byte);
}

void Reader::hexByte(int value)
{
    const Dest d = st().dest;
    if (mOverflowDepth > 0 || d == Dest::Skip)
        return;
    if (mSkipChars > 0) {
        --mSkipChars;
        return;
    }
    if (d == Dest::FontTable) {
        mLastCharFormat.reset();
        if (mTableFont >= 0 && mFonts[mTableFont].nameBytes.size() < 256)
            mFonts[mTableFont].nameBytes.append(char(value));
        return;
    }
    if (d == Dest::ListLevelText) {
        appendLevelText(QChar(value)); // the number's length and the levels are codes, not text
        return;
    }
    if (!isText(d))
        return;
    const int cp = textCodePage();
    if (!mBytes.isEmpty() && cp != mBytesCodePage)
        flushBytes();
    mBytesCodePage = cp;
    mBytes.append(char(value));
}

void Reader::unicodeChar(qint64 value)
{
    if (value < 0)
        value += 65536;
    if (value < 0 || value > 0xFFFF)
        value = 0xFFFD;
    const Dest d = st().dest;
    if (isText(d)) {
        flushBytes();
        appendText(QString(QChar(char16_t(value))));
    } else if (d == Dest::ListLevelText) {
        appendLevelText(QChar(char16_t(value)));
    } else if (d == Dest::FontTable && mTableFont >= 0) {
        mLastCharFormat.reset();
        // A font name spelt in Unicode: keep its UTF-8 so the name decodes whole.
        Font &f = mFonts[mTableFont];
        if (f.codePage == 0 || f.codePage == 65001 || f.nameBytes.isEmpty())
            f.codePage = 65001;
        if (f.nameBytes.size() < 256)
            f.nameBytes.append(QString(QChar(char16_t(value))).toUtf8());
    }
    mSkipChars = st().uc;
}

void Reader::binary(qint64 length)
{
    const qsizetype remaining = mIn.size() - mPos;
    if (length < 0 || length > remaining) {
        note(QStringLiteral("The note holds binary data longer than the file; the rest was left out."));
        mPos = mIn.size();
        return;
    }
    if (st().dest == Dest::Pict && mOverflowDepth == 0) {
        if (mPict.data.size() + length > mLimits.maxPictureBytes) {
            mPict.tooLarge = true;
        } else {
            mPict.data.append(mIn.constData() + mPos, length);
        }
    }
    mPos += length;
}

void Reader::pictData(char c)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c == ' ' || c == '\t')
        return;
    if (v < 0) {
        note(QStringLiteral("A picture in the note holds damaged data."));
        return;
    }
    if (mPict.tooLarge)
        return;
    if (mPict.nibble < 0) {
        mPict.nibble = v;
    } else {
        if (mPict.data.size() >= mLimits.maxPictureBytes) {
            mPict.tooLarge = true;
            mPict.data.clear();
            return;
        }
        mPict.data.append(char(mPict.nibble * 16 + v));
        mPict.nibble = -1;
    }
}

void Reader::finishPicture(qsizetype groupEnd)
{
    Picture pict = std::move(mPict);
    mPict = Picture{};
    if (st().dest != Dest::Pict)
        return;
    // The picture shows where its group sits: in the text around it.
    const State &outer = mStack.at(mStack.size() - 2);
    if (outer.dest != Dest::Text && outer.dest != Dest::ShapePicture)
        return;
    // A shape's picture fills the shape's box; its own sizes are often those of the bitmap alone.
    const bool inShape = outer.dest == Dest::ShapePicture;
    if (inShape) {
        mShape.pictureTaken = true;
        const qint64 boxWidth = mShape.right - mShape.left;
        const qint64 boxHeight = mShape.bottom - mShape.top;
        if (boxWidth > 0 && boxHeight > 0) {
            pict.goalw = boxWidth;
            pict.goalh = boxHeight;
            pict.scalex = pict.scaley = 100;
        }
    }
    if (pict.tooLarge) {
        note(QStringLiteral("A picture in the note is too large and was left out."));
        return;
    }
    // Sizes are kept in whole twips, the unit the writer stores them in, so that a scaled picture
    // keeps its size through saving and reading again.
    const auto scaled = [](qint64 goal, qint64 natural, qint64 scale) {
        const double base = goal > 0 ? goal / 20.0 : double(natural);
        const double size = qBound(0.0, base * qBound(qint64(1), scale, qint64(10000)) / 100.0, 100000.0);
        return std::round(size * 20.0) / 20.0;
    };

    QTextImageFormat image;
    const QString name = QStringLiteral("lumicord-rtf-picture:%1").arg(++mPictureCount);
    image.setName(name);
    bool shown = false;
    if (pict.kind == "png" || pict.kind == "jpeg") {
        QBuffer buffer(&pict.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader probe(&buffer);
        const QSize size = probe.size();
        if (!size.isValid()) {
            note(QStringLiteral("A picture in the note could not be read; it is kept as it was."));
        } else if (qint64(size.width()) * size.height() > mLimits.maxPicturePixels) {
            note(QStringLiteral("A picture in the note is too large and was left out."));
            return;
        } else {
            const QImage decoded = QImage::fromData(pict.data);
            if (decoded.isNull()) {
                note(QStringLiteral("A picture in the note could not be read; it is kept as it was."));
            } else {
                mDoc.addResource(QTextDocument::ImageResource, QUrl(name), pict.data);
                const double w = scaled(pict.goalw, decoded.width(), pict.scalex);
                const double h = scaled(pict.goalh, decoded.height(), pict.scaley);
                image.setWidth(w > 0 ? w : decoded.width());
                image.setHeight(h > 0 ? h : decoded.height());
                shown = true;
            }
        }
    }
    if (!shown) {
        // Kept whole, so that writing the note puts it back; shown as an empty frame of its size.
        const qsizetype length = groupEnd + 1 - pict.groupStart;
        if (length > 2 * mLimits.maxPictureBytes + 4096) {
            note(QStringLiteral("A picture in the note is too large and was left out."));
            return;
        }
        const double w = qBound(1.0, scaled(pict.goalw, 0, pict.scalex), 4000.0);
        const double h = qBound(1.0, scaled(pict.goalh, 0, pict.scaley), 4000.0);
        const double ww = pict.goalw > 0 ? w : 32;
        const double hh = pict.goalh > 0 ? h : 32;
        // The frame is one even tint, so one pixel stretched to the picture's size draws it: a
        // frame the size of the picture would cost a note of many such pictures gigabytes.
        QImage frame(1, 1, QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor(0, 0, 0, 24));
        mDoc.addResource(QTextDocument::ImageResource, QUrl(name), frame);
        image.setWidth(ww);
        image.setHeight(hh);
        image.setProperty(RtfOpaquePictureProperty, mIn.mid(pict.groupStart, length));
    }
    flushBytes();
    takeListText();
    placeContent();
    flushRun();
    mCursor.insertImage(image);
    mAfterPar = false;
}

void Reader::finishDocument()
{
    mPict = Picture{};
    flushBytes();
    takeListText();
    flushRun();
    if (mTable)
        endTable();
    // Word processors end every paragraph with \par, the last one too: that \par closes the
    // last paragraph and opens none. Without this, every note from them grows an empty line, and
    // one more each time it goes through a word processor and back.
    if (mAfterPar && mCursor.block().length() <= 1 && mCursor.block() != mDoc.begin()) {
        mCursor.deletePreviousChar();
        return;
    }
    setBlockFormat();
}

void Reader::flushBytes()
{
    if (mBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(mBytes, {});
    if (!rtf::canDecode(mBytesCodePage))
        note(QStringLiteral("The note uses code page %1, read here as Western text.").arg(mBytesCodePage));
    appendText(rtf::decode(bytes, mBytesCodePage));
}

QTextCharFormat Reader::charFormat()
{
    const CharState &c = mStack.last().ch;
    if (mLastCharFormat && mLastCharFormat->first == c)
        return mLastCharFormat->second;
    QTextCharFormat f;
    const auto font = mFonts.constFind(c.font);
    if (font != mFonts.constEnd() && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    f.setProperty(QTextFormat::FontPixelSize, qBound(1, (c.halfPoints + 1) / 2, 1638));
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.underline)
        f.setFontUnderline(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    if (c.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    const auto colorAt = [this](int index) {
        return index > 0 && index < mColors.size() ? mColors.at(index) : QColor();
    };
    const QColor foreground = colorAt(c.foreground);
    const QColor background = colorAt(c.background);
    if (foreground.isValid())
        f.setForeground(foreground);
    // A background of the text's own colour hides the text. Earlier notes pasted from elsewhere
    // were saved so (a see-through background written as black): they show their text again.
    const QColor text = foreground.isValid() ? foreground : QColor(Qt::black);
    if (background.isValid() && background.rgb() != text.rgb())
        f.setBackground(background);
    mLastCharFormat.emplace(c, f);
    return f;
}

QTextBlockFormat Reader::blockFormat()
{
    const ParaState &p = mStack.last().para;
    if (mLastBlockFormat && std::get<0>(*mLastBlockFormat) == p && std::get<1>(*mLastBlockFormat) == mPageBreakBefore)
        return std::get<2>(*mLastBlockFormat);
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(aligns[p.align]);
    f.setLeftMargin(p.leftIndent / 20.0);
    f.setRightMargin(p.rightIndent / 20.0);
    f.setTextIndent(p.firstIndent / 20.0);
    f.setTopMargin(p.spaceBefore / 20.0);
    f.setBottomMargin(p.spaceAfter / 20.0);
    if (p.lineSpacing != 0) {
        if (p.lineMultiple && p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing / 20.0, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-p.lineSpacing / 20.0, QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    if (mPageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    mLastBlockFormat.emplace(p, mPageBreakBefore, f);
    return f;
}

void Reader::appendText(const QString &text)
{
    if (text.isEmpty())
        return;
    if (st().dest == Dest::ListText) {
        if (mListText.size() < 256)
            mListText += text;
        return;
    }
    if (st().ch.hidden) {
        mOnlyHidden = mRun.isEmpty() && mCursor.block().length() <= 1;
        return;
    }
    mOnlyHidden = false;
    takeListText();
    placeContent();
    const QTextCharFormat f = charFormat();
    if (!mRunFormatValid || f != mRunFormat) {
        flushRun();
        mRunFormat = f;
        mRunFormatValid = true;
    }
    mRun.append(text);
}

void Reader::flushRun()
{
    if (mRun.isEmpty())
        return;
    mCursor.insertText(mRun, mRunFormat);
    mRun.clear();
    mAfterPar = false;
}

void Reader::endParagraph(bool pageBreakAfter)
{
    flushBytes();
    takeListText();
    // A paragraph of hidden text alone is not shown at all, its end included.
    if (std::exchange(mOnlyHidden, false) && mRun.isEmpty() && mCursor.block().length() <= 1 && !pageBreakAfter)
        return;
    placeContent();
    flushRun();
    if (mCursor.block().length() <= 1)
        mCursor.setBlockCharFormat(charFormat());
    setBlockFormat();
    mPageBreakBefore = pageBreakAfter;
    countBlock();
    // The next paragraph opens with this one's format, the one it most often keeps.
    mCursor.insertBlock(blockFormat(), charFormat());
    mAfterPar = !pageBreakAfter;
}

void Reader::controlSymbol(char symbol)
{
    if (symbol == '*') {
        mStarPending = true;
        return;
    }
    const Dest d = st().dest;
    if (mOverflowDepth > 0 || d == Dest::Skip)
        return;
    if (mSkipChars > 0) {
        --mSkipChars;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        return;
    default:
        break;
    }
    if (!isText(d))
        return;
    flushBytes();
    switch (symbol) {
    case '~': appendText(QString(QChar(0x00A0))); break;
    case '-': appendText(QString(QChar(0x00AD))); break;
    case '_': appendText(QString(QChar(0x2011))); break;
    case '\n':
    case '\r':
        if (d == Dest::Text)
            endParagraph(false);
        break;
    case '\t': appendText(QStringLiteral("\t")); break;
    default: break;
    }
}

void Reader::startPicture()
{
    State &s = st();
    s.dest = Dest::Pict;
    mPict = Picture{};
    mPict.depth = int(mStack.size());
    mPict.groupStart = s.groupStart;
}

void Reader::shapeWord(const QByteArray &word, bool starred, qint64 param)
{
    State &s = st();
    if (s.dest == Dest::ShapePropName)
        return;
    if (s.dest == Dest::ShapePicture) {
        if (word == "pict")
            startPicture();
        else if (starred)
            s.dest = Dest::Skip;
        return;
    }
    // Inside the shape's description: its box, and the value of its picture property.
    if (word == "sn") {
        s.dest = Dest::ShapePropName;
        mShapeProperty.clear();
    } else if (word == "sv") {
        s.dest = mShapeProperty.trimmed() == "pib" ? Dest::ShapePicture : Dest::Skip;
    } else if (word == "shpleft") {
        mShape.left = param;
    } else if (word == "shptop") {
        mShape.top = param;
    } else if (word == "shpright") {
        mShape.right = param;
    } else if (word == "shpbottom") {
        mShape.bottom = param;
    } else if (word != "sp" && (starred || skippedDestinations().contains(word) || word == "shptxt")) {
        s.dest = Dest::Skip;
    }
}

void Reader::controlWord(const QByteArray &word, bool hasParam, qint64 param)
{
    if (word == "bin") {
        flushBytes();
        binary(hasParam ? param : 0);
        return;
    }
    if (mOverflowDepth > 0)
        return;
    State &s = st();
    const bool starred = std::exchange(mStarPending, false);
    if (s.dest == Dest::Skip)
        return;
    if (s.dest == Dest::ShapeInst || s.dest == Dest::ShapePropName || s.dest == Dest::ShapePicture) {
        shapeWord(word, starred, param);
        return;
    }
    if (starred && !readStarredDestinations().contains(word)) {
        flushBytes();
        s.dest = Dest::Skip;
        return;
    }
    if (skippedDestinations().contains(word)) {
        flushBytes();
        s.dest = Dest::Skip;
        return;
    }
    if (s.dest == Dest::ListTable || s.dest == Dest::ListLevelText || s.dest == Dest::ListOverrides
        || s.dest == Dest::Pn) {
        listWord(word, param);
        return;
    }
    if (mSkipChars > 0) {
        --mSkipChars;
        return;
    }
    const int p = int(qBound(qint64(-1000000000), param, qint64(1000000000)));
    const auto on = [&] { return !hasParam || param != 0; };
    CharState &c = s.ch;
    ParaState &para = s.para;

    // Words that change what the text looks like end the pending bytes first.
    flushBytes();

    if (s.dest == Dest::Pict) {
        if (word == "pngblip") mPict.kind = "png";
        else if (word == "jpegblip") mPict.kind = "jpeg";
        else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "dibitmap"
                 || word == "wbitmap" || word == "pmmetafile")
            mPict.kind = word;
        else if (word == "picw") mPict.picw = p;
        else if (word == "pich") mPict.pich = p;
        else if (word == "picwgoal") mPict.goalw = p;
        else if (word == "pichgoal") mPict.goalh = p;
        else if (word == "picscalex") mPict.scalex = p;
        else if (word == "picscaley") mPict.scaley = p;
        return;
    }
    if (s.dest == Dest::ColorTable || s.dest == Dest::FontTable)
        mLastCharFormat.reset();
    if (s.dest == Dest::ColorTable) {
        if (word == "red") mRed = p;
        else if (word == "green") mGreen = p;
        else if (word == "blue") mBlue = p;
        return;
    }
    if (s.dest == Dest::FontTable) {
        if (word == "f") {
            mTableFont = p;
            mFonts[p].nameBytes.clear();
        } else if (word == "fcharset" && mTableFont >= 0) {
            const int cp = rtf::codePageOfCharset(p);
            if (cp != 0)
                mFonts[mTableFont].codePage = cp;
        } else if (word == "cpg" && mTableFont >= 0) {
            mFonts[mTableFont].codePage = p;
        } else if (word == "u") {
            unicodeChar(param);
        }
        return;
    }

    // The words that come most often, ahead of the long list below.
    if (s.dest == Dest::Text) {
        if (word == "par") {
            endParagraph(false);
            return;
        }
        if (word == "cell") {
            endCell();
            return;
        }
        if (word == "intbl") {
            para.inTable = true;
            return;
        }
    }

    if (word == "rtf" || word == "ansi") mDocCodePage = rtf::Windows1252;
    else if (word == "mac") mDocCodePage = rtf::MacRoman;
    else if (word == "pc") mDocCodePage = 437;
    else if (word == "pca") mDocCodePage = 850;
    else if (word == "ansicpg") mDocCodePage = p;
    else if (word == "deff") {
        mDefaultFont = p;
        c.font = p;
    } else if (word == "fonttbl") s.dest = Dest::FontTable;
    else if (word == "listtable" && s.dest == Dest::Text) s.dest = Dest::ListTable;
    else if (word == "listoverridetable" && s.dest == Dest::Text) s.dest = Dest::ListOverrides;
    else if (word == "pn" && s.dest == Dest::Text) {
        s.dest = Dest::Pn;
        mOldListStyle = 0;
        mOldListLevel = 0;
    } else if ((word == "listtext" || word == "pntext") && s.dest == Dest::Text) {
        takeListText();
        s.dest = Dest::ListText;
    }
    else if (word == "colortbl") {
        mLastCharFormat.reset();
        s.dest = Dest::ColorTable;
        mColors.clear();
        mRed = mGreen = mBlue = -1;
    } else if (word == "shp") {
        if (s.dest == Dest::Text)
            mShape = Shape{int(mStack.size())};
    } else if (word == "shpinst") {
        s.dest = s.dest == Dest::Text ? Dest::ShapeInst : Dest::Skip;
        mShapeProperty.clear();
    } else if (word == "shprslt") {
        if (mShape.pictureTaken && mShape.depth >= 0 && mShape.depth < mStack.size())
            s.dest = Dest::Skip;
    } else if (word == "pict") {
        startPicture();
    } else if (word == "uc") s.uc = qBound(0, p, 10);
    else if (word == "u") unicodeChar(param);
    else if (word == "plain") {
        c = CharState{};
        c.font = mDefaultFont;
    } else if (word == "f") c.font = p;
    else if (word == "fs") c.halfPoints = hasParam && p > 0 ? p : 24;
    else if (word == "b") c.bold = on();
    else if (word == "v") c.hidden = on();
    else if (word == "i") c.italic = on();
    else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "uldashd"
             || word == "uldashdd" || word == "ulth" || word == "ulw" || word == "ulwave" || word == "uldb")
        c.underline = on();
    else if (word == "ulnone") c.underline = false;
    else if (word == "strike" || word == "striked") c.strike = on();
    else if (word == "sub") c.vertical = on() ? -1 : 0;
    else if (word == "super") c.vertical = on() ? 1 : 0;
    else if (word == "nosupersub") c.vertical = 0;
    else if (word == "cf") c.foreground = p;
    else if (word == "cb" || word == "highlight" || word == "chcbpat") c.background = p;
    else if (word == "pard") para = ParaState{};
    else if (word == "ls") para.list = qMax(0, p);
    else if (word == "ilvl") para.listLevel = qBound(0, p, 8);
    else if (word == "intbl") para.inTable = true;
    else if (word == "ql") para.align = 0;
    else if (word == "qc") para.align = 1;
    else if (word == "qr") para.align = 2;
    else if (word == "qj") para.align = 3;
    else if (word == "li") para.leftIndent = p;
    else if (word == "ri") para.rightIndent = p;
    else if (word == "fi") para.firstIndent = p;
    else if (word == "sb") para.spaceBefore = p;
    else if (word == "sa") para.spaceAfter = p;
    else if (word == "sl") para.lineSpacing = p;
    else if (word == "slmult") para.lineMultiple = p != 0;
    else if (word == "tqr") para.nextTabType = QTextOption::RightTab;
    else if (word == "tqc") para.nextTabType = QTextOption::CenterTab;
    else if (word == "tqdec") para.nextTabType = QTextOption::DelimiterTab;
    else if (word == "tx" || word == "tb") {
        if (para.tabs.size() < 256)
            para.tabs.append(QTextOption::Tab(qMax(0, p) / 20.0, para.nextTabType,
                                              para.nextTabType == QTextOption::DelimiterTab ? QChar('.') : QChar()));
        para.nextTabType = QTextOption::LeftTab;
    } else if (s.dest == Dest::Text && (word == "trowd" || word == "cellx" || word == "trgaph"
                                         || word == "clftsWidth" || word == "clwWidth" || word == "clpadl"
                                         || word == "clmrg" || word == "clvmrg" || word == "clcbpat"
                                         || word.startsWith("clbrdr") || word.startsWith("brdr")
                                         || word == "box")) {
        tableWord(word, p);
    } else if (!isText(s.dest)) {
        return;
    } else if (s.dest == Dest::ListText && (word == "par" || word == "row" || word == "sect" || word == "page"
                                            || word == "cell" || word == "nestrow")) {
        return;
    } else if (word == "par" || word == "sect" || word == "nestrow") endParagraph(false);
    else if (word == "row") endRow();
    else if (word == "cell") endCell();
    else if (word == "page") endParagraph(true);
    else if (word == "line") appendText(QString(QChar(QChar::LineSeparator)));
    else if (word == "tab" || word == "nestcell") appendText(QStringLiteral("\t"));
    else if (word == "emdash") appendText(QString(QChar(0x2014)));
    else if (word == "endash") appendText(QString(QChar(0x2013)));
    else if (word == "bullet") appendText(QString(QChar(0x2022)));
    else if (word == "lquote") appendText(QString(QChar(0x2018)));
    else if (word == "rquote") appendText(QString(QChar(0x2019)));
    else if (word == "ldblquote") appendText(QString(QChar(0x201C)));
    else if (word == "rdblquote") appendText(QString(QChar(0x201D)));
    else if (word == "emspace") appendText(QString(QChar(0x2003)));
    else if (word == "enspace") appendText(QString(QChar(0x2002)));
}

// The list style of a level of the list table; 0 for a level that shows no number.
int listStyleOf(const ListLevel &level)
{
    switch (level.nfc) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 255: return 0;
    case 23: {
        for (const QChar ch : level.text.mid(1)) {
            switch (ch.unicode()) {
            case 0x25E6: case 0x25CB: case 'o': return QTextListFormat::ListCircle;
            case 0x25AA: case 0x25A0: case 0x25FE: case 0xF0A7: return QTextListFormat::ListSquare;
            default: break;
            }
        }
        return QTextListFormat::ListDisc;
    }
    default: return QTextListFormat::ListDecimal;
    }
}

void Reader::setBlockFormat()
{
    QTextBlockFormat format = blockFormat();
    const ParaState &p = st().para;
    int style = 0;
    int level = 0;
    qint64 key = 0;
    QString prefix;
    QString suffix = QStringLiteral(".");
    if (p.list > 0) {
        level = p.listLevel;
        key = p.list;
        style = QTextListFormat::ListDisc;
        const auto definition = mListDefinitions.constFind(mListOverrides.value(p.list, -1));
        if (definition != mListDefinitions.constEnd() && level < definition->levels.size()) {
            const ListLevel &l = definition->levels.at(level);
            style = listStyleOf(l);
            // The number's text: its length, then the characters around the level's number.
            const QString text = l.text.mid(1, l.text.isEmpty() ? 0 : l.text.at(0).unicode());
            const qsizetype at = text.indexOf(QChar(level));
            if (at >= 0) {
                const auto visible = [](QString part) {
                    part.removeIf([](QChar ch) { return ch.unicode() < 9; });
                    return part;
                };
                prefix = visible(text.left(at));
                suffix = visible(text.mid(at + 1));
            }
        }
    } else if (p.oldListStyle != 0) {
        style = p.oldListStyle;
        level = p.oldListLevel;
        key = -1;
    }
    if (style == 0) {
        // Most paragraphs keep the format they were opened with: setting it again costs as much.
        if (mCursor.blockFormat() != format)
            mCursor.setBlockFormat(format);
        return;
    }
    // The list's own indent holds what the file gives as the paragraph's indent; the number hangs
    // in it.
    format.setLeftMargin(qMax(0.0, format.leftMargin() - (level + 1) * mDoc.indentWidth()));
    format.setTextIndent(0);
    mCursor.setBlockFormat(format);
    QPointer<QTextList> &list = mLists[key * 16 + level];
    if (list && list->format().style() == style) {
        list->add(mCursor.block());
    } else {
        QTextListFormat listFormat;
        listFormat.setStyle(QTextListFormat::Style(style));
        listFormat.setIndent(level + 1);
        listFormat.setNumberPrefix(prefix);
        listFormat.setNumberSuffix(suffix);
        list = mCursor.createList(listFormat);
    }
    // An item of a level starts the levels below it anew.
    for (int deeper = level + 1; deeper < 9; ++deeper)
        mLists.remove(key * 16 + deeper);
}

void Reader::takeListText()
{
    if (mListText.isEmpty() || st().dest == Dest::ListText)
        return;
    const QString text = std::exchange(mListText, {});
    const ParaState &p = st().para;
    // A list paragraph draws its own number; the text is there only for readers that know no lists.
    if (p.list > 0 || p.oldListStyle != 0)
        return;
    appendText(text);
}

void Reader::listWord(const QByteArray &word, qint64 param)
{
    State &s = st();
    const int p = int(qBound(qint64(-1000000000), param, qint64(1000000000)));
    switch (s.dest) {
    case Dest::Pn:
        if (word == "pnlvlblt") mOldListStyle = QTextListFormat::ListDisc;
        else if (word == "pnlvlbody") {
            if (mOldListStyle == 0)
                mOldListStyle = QTextListFormat::ListDecimal;
        } else if (word == "pnlvl") {
            mOldListLevel = qBound(0, p - 1, 8);
            if (mOldListStyle == 0)
                mOldListStyle = QTextListFormat::ListDecimal;
        } else if (word == "pnlvlcont") mOldListStyle = 0;
        else if (word == "pndec") mOldListStyle = QTextListFormat::ListDecimal;
        else if (word == "pnucltr") mOldListStyle = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcltr") mOldListStyle = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucrm") mOldListStyle = QTextListFormat::ListUpperRoman;
        else if (word == "pnlcrm") mOldListStyle = QTextListFormat::ListLowerRoman;
        else if (word == "pntxta" || word == "pntxtb") s.dest = Dest::Skip;
        return;
    case Dest::ListOverrides:
        if (word == "listoverride") {
            mListOverride = ListOverride{};
            mListOverride.depth = int(mStack.size());
        } else if (word == "listid") {
            mListOverride.listId = param;
        } else if (word == "ls") {
            mListOverride.number = p;
        } else if (word == "lfolevel") {
            s.dest = Dest::Skip;
        }
        return;
    case Dest::ListLevelText:
        if (word == "u")
            unicodeChar(param);
        return;
    default:
        break;
    }
    if (word == "list") {
        mListDefinition = ListDefinition{};
        mListDefinition.depth = int(mStack.size());
    } else if (mListDefinition.depth < 0) {
        return;
    } else if (word == "listlevel") {
        if (mListDefinition.levels.size() < 9)
            mListDefinition.levels.append(ListLevel{});
        else
            s.dest = Dest::Skip;
    } else if (word == "listid") {
        mListDefinition.id = param;
    } else if (mListDefinition.levels.isEmpty()) {
        if (word == "listname")
            s.dest = Dest::Skip;
    } else if (word == "levelnfc" || word == "levelnfcn") {
        mListDefinition.levels.last().nfc = p;
    } else if (word == "leveltext") {
        mListDefinition.levels.last().text.clear();
        s.dest = Dest::ListLevelText;
    } else if (word == "levelnumbers" || word == "listname") {
        s.dest = Dest::Skip;
    }
}

void Reader::tableWord(const QByteArray &word, int param)
{
    constexpr int maxCells = 64;
    if (word == "trowd") {
        mRowCells.clear();
        mNextCell = CellDefinition{};
        mBorderSide = -1;
        mRowGap = -1;
    } else if (word == "cellx") {
        mNextCell.right = param;
        if (mRowCells.size() < maxCells)
            mRowCells.append(mNextCell);
        mNextCell = CellDefinition{};
        mBorderSide = -1;
    } else if (word == "trgaph") {
        mRowGap = param;
    } else if (word == "clmrg") {
        mNextCell.mergedWithLeft = true;
    } else if (word == "clvmrg") {
        mNextCell.mergedWithAbove = true;
    } else if (word == "clcbpat") {
        mNextCell.shading = param;
    } else if (word == "clpadl") {
        if (mRowGap <= 0)
            mRowGap = param; // the space inside a cell, where a writer gives it per cell
    } else if (word == "clftsWidth") {
        mNextCell.widthType = param;
    } else if (word == "clwWidth") {
        mNextCell.width = param;
    } else if (word == "clbrdrt" || word == "clbrdrl" || word == "clbrdrb" || word == "clbrdrr") {
        mBorderSide = word == "clbrdrt" ? 0 : word == "clbrdrl" ? 1 : word == "clbrdrb" ? 2 : 3;
        mNextCell.border[mBorderSide] = 1;
    } else if (word.startsWith("clbrdr") || word == "box" || word == "brdrt" || word == "brdrl"
               || word == "brdrb" || word == "brdrr" || word == "brdrbtw" || word == "brdrbar") {
        mBorderSide = -1; // a paragraph's border, or one this reader does not draw
    } else if (mBorderSide < 0) {
        return;
    } else if (word == "brdrnone" || word == "brdrnil" || word == "brdrtbl") {
        mNextCell.border[mBorderSide] = -1;
    } else if (word == "brdrw" && mNextCell.border[mBorderSide] >= 0) {
        mNextCell.border[mBorderSide] = qBound(0.05, param / 20.0, 10.0);
    }
}

void Reader::placeContent()
{
    // A damaged or hostile file must not make a table of millions of cells.
    constexpr int maxColumns = 64;
    constexpr int maxCells = 50000;
    constexpr int SpareRows = 128;
    if (!st().para.inTable) {
        if (mTable && mRowEnded) {
            flushRun();
            endTable();
        }
        return;
    }
    if (!mTable) {
        flushRun();
        // A table stands between paragraphs: it takes the place of the empty one the last \par
        // opened, which would show as an empty line above it.
        if (mAfterPar && mCursor.block().length() <= 1 && mCursor.block() != mDoc.begin()
            && !mCursor.currentTable())
            mCursor.deletePreviousChar();
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        countBlock();
        mTable = mCursor.insertTable(1, 1, format);
        mRow = mColumn = 0;
        mCellEnded = mRowEnded = false;
        mTableRows.clear();
        mTableGap = mRowGap;
        mAfterPar = false;
        return;
    }
    if (mRowEnded) {
        flushRun();
        // Rows are added a growing batch at a time, the spare ones taken away at the table's end:
        // adding them one by one costs time with the square of the table's size. A batch holds at
        // most SpareRows rows: taking many spare rows away again costs more than adding them.
        const int room = maxCells / mTable->columns() - mTable->rows();
        if (mRow + 1 < mTable->rows()) {
            ++mRow;
        } else if (room > 0) {
            mTable->appendRows(qMin(qMin(mTable->rows(), SpareRows), room));
            ++mRow;
        } else {
            note(QStringLiteral("A table in the note has too many rows; the last ones were joined."));
        }
        mColumn = 0;
    } else if (mCellEnded) {
        flushRun();
        if (mColumn + 1 < maxColumns
            && (mColumn + 1 < mTable->columns() || (mRow + 1) * (mTable->columns() + 1) <= maxCells)) {
            ++mColumn;
            if (mColumn >= mTable->columns())
                mTable->appendColumns(1);
        } else {
            note(QStringLiteral("A table in the note has too many columns; the last ones were joined."));
        }
    } else {
        return;
    }
    mRowEnded = mCellEnded = false;
    countBlock();
    mCursor = mTable->cellAt(mRow, mColumn).firstCursorPosition();
    mAfterPar = false;
}

void Reader::endCell()
{
    flushBytes();
    takeListText();
    if (!mTable && !st().para.inTable) {
        appendText(QStringLiteral("\t")); // a cell mark outside any table: keep the cells apart
        return;
    }
    placeContent();
    if (!mTable) {
        // The table ended at this mark (a row closed, then a paragraph outside any table): the
        // mark keeps the cells apart as it does outside a table.
        appendText(QStringLiteral("\t"));
        return;
    }
    flushRun();
    // Some writers end a cell's last paragraph with \par before \cell: that \par opens nothing.
    const QTextBlock first = mTable->cellAt(mRow, mColumn).firstCursorPosition().block();
    if (mAfterPar && mCursor.block().length() <= 1 && mCursor.block() != first)
        mCursor.deletePreviousChar();
    else
        setBlockFormat();
    mCellEnded = true;
    mAfterPar = false;
}

void Reader::endRow()
{
    flushBytes();
    takeListText();
    if (!mTable) {
        if (!st().para.inTable)
            endParagraph(false);
        return;
    }
    flushRun();
    if (!mCellEnded && !mRowEnded)
        setBlockFormat();
    if (!mRowEnded && mTableRows.size() <= mRow)
        mTableRows.append(mRowCells);
    mRowEnded = true;
    mCellEnded = false;
}

void Reader::endTable()
{
    if (mTable->rows() > mRow + 1)
        mTable->removeRows(mRow + 1, mTable->rows() - mRow - 1);
    QTextTableFormat format = mTable->format().toTableFormat();
    const int columns = mTable->columns();
    // Column widths from the first row that gives every column its edge.
    for (const QList<CellDefinition> &row : std::as_const(mTableRows)) {
        if (row.size() != columns)
            continue;
        QList<QTextLength> widths;
        int left = 0;
        bool fixed = false;
        for (const CellDefinition &cell : row) {
            if (cell.right <= left)
                break;
            if (cell.widthType == 1) {
                widths.append(QTextLength());
            } else if (cell.widthType == 2) {
                widths.append(QTextLength(QTextLength::PercentageLength, qBound(0, cell.width, 5000) / 50.0));
                fixed = true;
            } else {
                widths.append(QTextLength(QTextLength::FixedLength, (cell.right - left) / 20.0));
                fixed = true;
            }
            left = cell.right;
        }
        if (widths.size() == columns && fixed)
            format.setColumnWidthConstraints(widths);
        break;
    }
    if (mTableGap > 0)
        format.setCellPadding(qMin(mTableGap / 20.0, 100.0));
    // An edge two cells share is often given to one of them only: it is both cells' border.
    const auto definition = [this](int r, int c) -> const CellDefinition * {
        return r >= 0 && r < mTableRows.size() && c >= 0 && c < mTableRows.at(r).size() ? &mTableRows.at(r).at(c)
                                                                                       : nullptr;
    };
    QList<QList<CellDefinition>> shared = mTableRows;
    for (int r = 0; r < shared.size(); ++r)
        for (int c = 0; c < shared.at(r).size(); ++c) {
            CellDefinition &d = shared[r][c];
            const CellDefinition *neighbours[4] = {definition(r - 1, c), definition(r, c - 1), definition(r + 1, c),
                                                   definition(r, c + 1)};
            for (int side = 0; side < 4; ++side)
                if (d.border[side] < 0 && neighbours[side] && neighbours[side]->border[(side + 2) % 4] >= 0)
                    d.border[side] = neighbours[side]->border[(side + 2) % 4];
        }
    mTableRows = shared;
    bool borders = false;
    for (int r = 0; r < mTableRows.size() && r < mTable->rows(); ++r) {
        const QList<CellDefinition> &row = mTableRows.at(r);
        for (int c = 0; c < row.size() && c < columns; ++c) {
            const CellDefinition &d = row.at(c);
            QTextTableCell cell = mTable->cellAt(r, c);
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            bool any = false;
            const auto side = [&](int i, auto setWidth, auto setStyle) {
                if (d.border[i] < 0)
                    return;
                (f.*setWidth)(d.border[i]);
                (f.*setStyle)(QTextFrameFormat::BorderStyle_Solid);
                any = true;
            };
            side(0, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle);
            side(1, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle);
            side(2, &QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle);
            side(3, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle);
            const QColor shade = d.shading > 0 && d.shading < mColors.size() ? mColors.at(d.shading) : QColor();
            if (shade.isValid()) {
                f.setBackground(shade);
                cell.setFormat(f);
            }
            if (any) {
                cell.setFormat(f);
                borders = true;
            }
        }
    }
    // Each cell draws its own borders, side by side with its neighbours' as a word processor does.
    if (borders)
        format.setBorderCollapse(true);
    mTable->setFormat(format);
    // Cells covered by the one before or above them become part of it.
    const auto merged = [this](int r, int c, bool left) {
        if (r >= mTableRows.size() || c >= mTableRows.at(r).size())
            return false;
        const CellDefinition &d = mTableRows.at(r).at(c);
        return left ? d.mergedWithLeft : d.mergedWithAbove;
    };
    for (int r = 0; r < mTable->rows(); ++r)
        for (int c = 0; c < columns; ++c) {
            if (merged(r, c, true) || merged(r, c, false))
                continue;
            int across = 1;
            while (c + across < columns && merged(r, c + across, true))
                ++across;
            int down = 1;
            while (r + down < mTable->rows() && merged(r + down, c, false))
                ++down;
            if (across > 1 || down > 1)
                mTable->mergeCells(r, c, down, across);
        }
    mCursor = mTable->lastCursorPosition();
    mCursor.movePosition(QTextCursor::NextBlock);
    mTable = nullptr;
    mRowEnded = mCellEnded = false;
    mTableRows.clear();
    mAfterPar = false;
}

} // namespace

QString rtfSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(QString::number(bytes / 1024.0, 'f', 1));
    return QStringLiteral("%1 MB").arg(QString::number(bytes / (1024.0 * 1024.0), 'f', 1));
}

QStringList readRtfInto(QTextDocument &document, const QByteArray &rtf, const RtfLimits &limits, bool *tooLarge)
{
    // Loading is not an edit: the note's undo history starts after it.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // One edit for the whole note: outside an edit, every insertion lays out its paragraph again
    // to place the cursor, which costs time with the square of a long paragraph or table.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    Reader reader(document, rtf, limits);
    const QStringList messages = reader.run();
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
    if (tooLarge)
        *tooLarge = reader.tooLarge();
    return messages;
}

RtfReadResult readRtf(const QByteArray &rtf, const RtfLimits &limits)
{
    RtfReadResult result;
    result.document = std::make_unique<QTextDocument>();
    result.messages = readRtfInto(*result.document, rtf, limits, &result.tooLarge);
    return result;
}

} // namespace lumicord
