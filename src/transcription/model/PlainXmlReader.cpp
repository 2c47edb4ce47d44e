/*
 * Walks the document's bytes once and turns them into tokens, one per readNext call, on which the
 * other reading methods are built. Names and texts are views into the caller's bytes, not copies,
 * so the document must outlive the reader and stay unchanged. A stack of open element names checks
 * that end tags match and tells when the root has closed. Whatever falls outside the plain form
 * goes through stop(), after which readNext stays at Invalid.
 */
#include "transcription/model/PlainXmlReader.h"

#include <cstring>

namespace lumicord {

namespace {

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A carriage return is left out on purpose of the result: XML turns CR LF into LF, which a view of
// the raw bytes cannot do, so text holding one ends in stop().
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The declarations read here; any other one (another encoding, a standalone flag, other quotes or
// spacing) goes to the general reader.
const char *const Declarations[] = {
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<?xml version="1.0" encoding="utf-8"?>)",
    R"(<?xml version="1.0"?>)",
};

} // namespace

PlainXmlReader::TokenType PlainXmlReader::stop()
{
    mUnsupported = true;
    mToken = QXmlStreamReader::Invalid;
    return mToken;
}

// Returns true without moving when the document does not begin with "<?", as the declaration is
// optional. False means a beginning "<?" that matches none of the known forms.
bool PlainXmlReader::readDeclaration()
{
    const qsizetype left = mEnd - mAt;
    if (left < 2 || mAt[0] != '<' || mAt[1] != '?')
        return true;
    for (const char *declaration : Declarations) {
        const qsizetype length = qsizetype(std::strlen(declaration));
        if (left >= length && std::memcmp(mAt, declaration, size_t(length)) == 0) {
            mAt += length;
            return true;
        }
    }
    return false;
}

// Moves the caller's position past the name. A colon is no name character, so "a:b" yields "a" and
// the caller then stops at the colon.
bool PlainXmlReader::readName(const char *&at)
{
    const char *start = at;
    if (at == mEnd || !isNameStart(*at))
        return false;
    while (at < mEnd && isNameChar(*at))
        ++at;
    mName = QLatin1StringView(start, at - start);
    return true;
}

PlainXmlReader::TokenType PlainXmlReader::readNext()
{
    if (atEnd())
        return mToken;
    if (mToken == QXmlStreamReader::NoToken)
        return mToken = readDeclaration() ? QXmlStreamReader::StartDocument : stop();
    if (mEmptyElementOpen) {
        // The end of an element written "<name/>".
        mEmptyElementOpen = false;
        mName = mOpen.takeLast();
        mRootClosed = mOpen.isEmpty();
        return mToken = QXmlStreamReader::EndElement;
    }
    // Whitespace outside the document element is no token.
    if (mOpen.isEmpty()) {
        while (mAt < mEnd && isSpace(*mAt))
            ++mAt;
    }
    // Input that ends before the root has closed, an empty document included, is a stop and not an
    // EndDocument.
    if (mAt == mEnd)
        return mRootClosed ? (mToken = QXmlStreamReader::EndDocument) : stop();
    if (*mAt != '<') {
        if (mOpen.isEmpty())
            return stop();
        const char *start = mAt;
        bool whitespace = true;
        for (; mAt < mEnd && *mAt != '<'; ++mAt) {
            const auto c = static_cast<unsigned char>(*mAt);
            if (isSpace(char(c)))
                continue;
            // Control characters, references, a ">" that could close a CDATA end, and anything
            // beyond ASCII are for the general reader.
            if (c < 0x20 || c >= 0x7F || c == '&' || c == '>')
                return stop();
            whitespace = false;
        }
        // Text running to the end of the input means an open element was never closed.
        if (mAt == mEnd)
            return stop();
        mText = QLatin1StringView(start, mAt - start);
        mWhitespace = whitespace;
        return mToken = QXmlStreamReader::Characters;
    }
    const char *at = mAt + 1;
    if (at < mEnd && *at == '/') {
        ++at;
        // readName must run before the comparison, as it sets the name that is checked against the
        // innermost open element. A space before ">" also stops.
        if (mOpen.isEmpty() || !readName(at) || at == mEnd || *at != '>' || mName != mOpen.last())
            return stop();
        mOpen.removeLast();
        mRootClosed = mOpen.isEmpty();
        mAt = at + 1;
        return mToken = QXmlStreamReader::EndElement;
    }
    // Comments, CDATA, document types and processing instructions are not read here.
    if (mRootClosed || !readName(at) || at == mEnd)
        return stop();
    if (*at == '/') {
        if (++at == mEnd || *at != '>')
            return stop();
        mEmptyElementOpen = true;
    } else if (*at != '>') {
        return stop();
    }
    // Elements written "<name/>" are pushed too, because the next call takes the name off again
    // for their EndElement.
    mOpen.append(mName);
    mAt = at + 1;
    return mToken = QXmlStreamReader::StartElement;
}

bool PlainXmlReader::readNextStartElement()
{
    while (readNext() != QXmlStreamReader::Invalid) {
        if (isEndElement() || mToken == QXmlStreamReader::EndDocument)
            return false;
        if (isStartElement())
            return true;
    }
    return false;
}

void PlainXmlReader::skipCurrentElement()
{
    // The count starts at 1 for the element just started. In "<a><b/></a>", read from the start of
    // a, it goes 1, 2, 1, 0 and ends on a's own end.
    int depth = 1;
    while (depth > 0 && !atEnd() && readNext() != QXmlStreamReader::Invalid) {
        if (isEndElement())
            --depth;
        else if (isStartElement())
            ++depth;
    }
}

QString PlainXmlReader::readElementText(QXmlStreamReader::ReadElementTextBehaviour)
{
    if (!isStartElement())
        return {};
    QString result;
    for (;;) {
        switch (readNext()) {
        case QXmlStreamReader::Characters:
            result += mText;
            break;
        case QXmlStreamReader::StartElement:
            // This ends on the child's EndElement, so the loop goes on with the parent's text:
            // "<v>1<x>2</x>3</v>" gives "13".
            skipCurrentElement();
            break;
        default:
            // The element's end, or a stop.
            return result;
        }
    }
}

} // namespace lumicord
