#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

namespace lumicord {

/// A pull reader for the plain XML that transcription files hold: ASCII only, an optional
/// `<?xml version="1.0" encoding="UTF-8"?>` (or without the encoding), elements without attributes
/// or namespaces (empty ones written `<name/>` too), text without references, whitespace anywhere
/// between elements. It answers like QXmlStreamReader for the calls it has, at a fraction of the
/// cost. Anything else, well formed or not (a comment, CDATA, a reference, a document type, a byte
/// outside ASCII, a tag that does not match, text after the document), ends the reading with
/// unsupported() true and the tokens read so far worth nothing: the caller reads the document
/// again with QXmlStreamReader, which decides what it means.
class PlainXmlReader {
public:
    using TokenType = QXmlStreamReader::TokenType;

    explicit PlainXmlReader(const QByteArray &document)
        : mData(document.constData())
        , mEnd(document.constData() + document.size())
        , mAt(mData)
    {
    }

    /// True once the document met something this reader does not read.
    bool unsupported() const { return mUnsupported; }

    TokenType readNext();
    TokenType tokenType() const { return mToken; }
    bool atEnd() const { return mToken == QXmlStreamReader::EndDocument || mToken == QXmlStreamReader::Invalid; }
    bool hasError() const { return mToken == QXmlStreamReader::Invalid; }
    bool isStartElement() const { return mToken == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return mToken == QXmlStreamReader::EndElement; }
    bool isCharacters() const { return mToken == QXmlStreamReader::Characters; }
    bool isWhitespace() const { return mToken == QXmlStreamReader::Characters && mWhitespace; }
    /// The name of the element started or ended.
    QLatin1StringView name() const { return mName; }
    QLatin1StringView text() const { return mText; }
    /// As QXmlStreamReader's: false at the end of the current element.
    bool readNextStartElement();
    /// As QXmlStreamReader's: reads past the end of the element just started.
    void skipCurrentElement();
    /// As QXmlStreamReader's with SkipChildElements (the only behaviour it has): the element's own
    /// text, its child elements left out.
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour = QXmlStreamReader::SkipChildElements);
    qint64 lineNumber() const { return 0; }
    QString errorString() const { return {}; }

private:
    TokenType stop();
    bool readDeclaration();
    bool readName(const char *&at);

    const char *mData;
    const char *mEnd;
    const char *mAt;
    TokenType mToken = QXmlStreamReader::NoToken;
    bool mUnsupported = false;
    bool mWhitespace = false;
    bool mEmptyElementOpen = false;
    bool mRootClosed = false;
    QLatin1StringView mName;
    QLatin1StringView mText;
    QList<QLatin1StringView> mOpen;
};

} // namespace lumicord
