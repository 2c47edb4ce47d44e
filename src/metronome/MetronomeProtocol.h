#pragma once

// The messages Lumicord sends to beatkeeper over their local socket: a key, a comma, a value and
// a carriage return, plain ASCII, in one direction only. Both programs use this one definition.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace lumicord {

/// The eleven keys, in the order in which a received key is compared with them.
enum class MetronomeKey {
    BeatsPerMinute,
    OneBeatVolume,
    BeatVolume,
    HalfBeatVolume,
    BeatsPerMeasure,
    ClickOnHalfBeats,
    Pitch,
    Stop,
    Heartbeat,
    Start,
    Quit,
};

/// One received message: its key and the raw text of its value.
struct MetronomeMessage {
    MetronomeKey key = MetronomeKey::Stop;
    QByteArray value;

    /// The value read as a number (see MetronomeProtocol::leadingNumber).
    qint32 number() const;
    /// True when the value is "Yes" in any letter case.
    bool isYes() const;

    bool operator==(const MetronomeMessage &) const = default;
};

namespace MetronomeProtocol {

/// Ends every message.
inline constexpr char kMessageEnd = '\r';
/// A piece longer than this is dropped: no message of the protocol comes near it.
inline constexpr qsizetype kMaxMessageLength = 64;

/// The key as it is written, such as "BeatsPerMinute".
QByteArrayView keyText(MetronomeKey key);

/// The whole message "<key>,<value>" and its carriage return, ready for one write.
QByteArray message(MetronomeKey key, QByteArrayView value);
/// The whole message with a decimal value, such as "BeatsPerMinute,120" and its carriage return.
QByteArray message(MetronomeKey key, qint32 value);

/// The message a piece of received text (without its carriage return) stands for; none when its
/// key, the text before the first comma compared without regard to case, is no key of the
/// protocol, or when the piece is too long.
std::optional<MetronomeMessage> parsePiece(QByteArrayView piece);

/// The longest leading decimal number of the text (optional sign, digits, optional fraction that is
/// dropped), clamped to the 32-bit range; 0 when the text does not begin with a number.
qint32 leadingNumber(QByteArrayView text);

/// True when the text is "Yes" in any letter case.
bool isYes(QByteArrayView text);

} // namespace MetronomeProtocol

/// Cuts the byte stream of one connection into messages. A message may arrive in several reads:
/// text is kept until its carriage return comes. Text after the last carriage return is a message
/// without its carriage return, which the owner takes once no more text is coming.
class MetronomeMessageReader {
public:
    /// The messages completed by these bytes, in order; unknown and over-long pieces are skipped.
    QList<MetronomeMessage> feed(QByteArrayView bytes);

    /// True when text without a carriage return is waiting.
    bool hasUnterminated() const { return !mPending.isEmpty(); }

    /// The message formed by the waiting text, if it is one; the waiting text is gone afterwards.
    std::optional<MetronomeMessage> takeUnterminated();

private:
    QByteArray mPending;
    bool mDiscarding = false; // inside an over-long piece, until its carriage return
};

} // namespace lumicord
