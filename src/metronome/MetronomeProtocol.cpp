/*
 * Builds the messages sent to the player and cuts a received byte stream back into them. The
 * sending side joins key, comma, value and end mark; the reader collects bytes up to each end mark
 * and hands the piece to the parser, which looks its key up in the shared table. Values stay raw
 * text until a message is asked for its number or yes/no meaning. The reader keeps state between
 * calls, so each connection needs its own.
 */
#include "metronome/MetronomeProtocol.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace lumicord {

namespace {

// Must follow the order of MetronomeKey: keyText() indexes this table by the enumerator, and
// parsePiece() turns a found index back into one.
constexpr std::array<QByteArrayView, 11> kKeys = {
    "BeatsPerMinute", "OneBeatVolume", "BeatVolume", "HalfBeatVolume", "BeatsPerMeasure",
    "ClickOnHalfBeats", "Pitch", "Stop", "Heartbeat", "Start", "Quit",
};

// The lengths are passed along because a view need not end in a zero byte.
bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

qint32 MetronomeMessage::number() const
{
    return MetronomeProtocol::leadingNumber(value);
}

bool MetronomeMessage::isYes() const
{
    return MetronomeProtocol::isYes(value);
}

QByteArrayView MetronomeProtocol::keyText(MetronomeKey key)
{
    return kKeys[std::size_t(key)];
}

// The value must contain no comma or carriage return: the parser cuts it at a comma, and the
// reader ends the message at a carriage return.
QByteArray MetronomeProtocol::message(MetronomeKey key, QByteArrayView value)
{
    QByteArray text = keyText(key).toByteArray();
    text += ',';
    text += value;
    text += kMessageEnd;
    return text;
}

QByteArray MetronomeProtocol::message(MetronomeKey key, qint32 value)
{
    return message(key, QByteArray::number(value));
}

// "pitch,5,9" gives Pitch with value "5", the rest being ignored; "Stop" without a comma gives an
// empty value. Blanks are not trimmed, so " Stop" matches no key. The value is copied, so the
// result outlives the caller's buffer.
std::optional<MetronomeMessage> MetronomeProtocol::parsePiece(QByteArrayView piece)
{
    if (piece.isEmpty() || piece.size() > kMaxMessageLength)
        return std::nullopt;
    const qsizetype firstComma = piece.indexOf(',');
    const QByteArrayView key = firstComma < 0 ? piece : piece.first(firstComma);
    QByteArrayView value;
    if (firstComma >= 0) {
        value = piece.sliced(firstComma + 1);
        const qsizetype secondComma = value.indexOf(',');
        if (secondComma >= 0)
            value = value.first(secondComma);
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (equalsIgnoringCase(key, kKeys[i]))
            return MetronomeMessage{MetronomeKey(i), value.toByteArray()};
    }
    return std::nullopt;
}

qint32 MetronomeProtocol::leadingNumber(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate toward the sign so that the most negative value is reachable, and stop growing
    // at the limit: a value of any length saturates instead of overflowing.
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();
    constexpr qint64 kMin = std::numeric_limits<qint32>::min();
    qint64 result = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // The previous result is already within 32 bits, so ten times it plus a digit fits in 64.
        // "-12.7" goes 0, -1, -12 and stops at the point; "99999999999" stays at 2147483647.
        result = negative ? std::max(kMin, result * 10 - digit) : std::min(kMax, result * 10 + digit);
    }
    // A fraction, if any, is dropped: the sender only ever writes whole numbers.
    return qint32(result);
}

bool MetronomeProtocol::isYes(QByteArrayView text)
{
    return equalsIgnoringCase(text, "Yes");
}

// After "Pit", the bytes "ch,3\rSt" complete "Pitch,3" and leave "St" waiting for the next call.
QList<MetronomeMessage> MetronomeMessageReader::feed(QByteArrayView bytes)
{
    QList<MetronomeMessage> messages;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf(MetronomeProtocol::kMessageEnd);
        const QByteArrayView part = end < 0 ? bytes : bytes.first(end);
        if (!mDiscarding) {
            // Checked before appending, so the kept text never exceeds the limit however long a
            // piece grows. The rest of an over-long piece is skipped up to its end mark, where
            // reading resumes normally.
            if (mPending.size() + part.size() > MetronomeProtocol::kMaxMessageLength) {
                mPending.clear();
                mDiscarding = true;
            } else {
                mPending += part;
            }
        }
        if (end < 0)
            break;
        if (!mDiscarding) {
            if (auto message = MetronomeProtocol::parsePiece(mPending))
                messages.append(std::move(*message));
        }
        mPending.clear();
        mDiscarding = false;
        bytes = bytes.sliced(end + 1);
    }
    return messages;
}

std::optional<MetronomeMessage> MetronomeMessageReader::takeUnterminated()
{
    // Moves the text out, leaving the reader ready for a new stream. An over-long piece was
    // already cleared, so it yields nothing here.
    const QByteArray piece = std::exchange(mPending, {});
    mDiscarding = false;
    return MetronomeProtocol::parsePiece(piece);
}

} // namespace lumicord
