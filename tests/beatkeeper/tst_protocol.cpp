/*
 * Checks how the bytes of the metronome link become messages and how messages become bytes. The
 * `_data` slots fill tables, and Qt Test runs the matching slot once for each row. Deliveries go
 * through a `MetronomeMessageReader` read by read, so text left over from one read must still be
 * there for the next. The last test closes the circle by feeding what `MetronomeProtocol::message`
 * writes into a fresh reader.
 */
#include "metronome/MetronomeProtocol.h"

#include "TestMain.h"

#include <limits>

using namespace lumicord;

class MetronomeProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void deliveries_data();
    void deliveries();
    void numbers_data();
    void numbers();
    void yesIgnoresCase();
    void writtenMessagesReadBack();
};

namespace {

// "Key=value" for each message, to compare with a table.
QStringList describe(const QList<MetronomeMessage> &messages)
{
    // The key is printed from its enum value and not from the received bytes, so
    // `beatsperminute,120` shows up as `BeatsPerMinute=120`. The value is printed as it was
    // received.
    QStringList out;
    for (const MetronomeMessage &m : messages)
        out << QString::fromLatin1(MetronomeProtocol::keyText(m.key).toByteArray() + '=' + m.value);
    return out;
}

} // namespace

void MetronomeProtocolTest::deliveries_data()
{
    QTest::addColumn<QByteArrayList>("reads");    // what the socket delivered, read by read
    QTest::addColumn<bool>("peerFinished");       // text without a carriage return is then taken
    QTest::addColumn<QStringList>("messages");

    // 106 bytes in all, more than the reader accepts as one message. The rows below use it with an
    // end, without one and spread over reads.
    const QByteArray tooLong = "Pitch," + QByteArray(100, '1');
    QTest::newRow("pitch then start, in order")
        << QByteArrayList{"Pitch,40\rStart,0\r"} << false << QStringList{"Pitch=40", "Start=0"};
    QTest::newRow("message without carriage return, peer done")
        << QByteArrayList{"Start,0"} << true << QStringList{"Start=0"};
    // Same bytes as the row above, but the peer may still send more, so the reader must hold them
    // back: `Start,0` could be the beginning of `Start,05`.
    QTest::newRow("message without carriage return waits")
        << QByteArrayList{"Start,0"} << false << QStringList{};
    QTest::newRow("Quit without carriage return after others")
        << QByteArrayList{"Stop,0\rQuit,0"} << true << QStringList{"Stop=0", "Quit=0"};
    QTest::newRow("key in lower case")
        << QByteArrayList{"beatsperminute,120\r"} << false << QStringList{"BeatsPerMinute=120"};
    QTest::newRow("key in mixed case")
        << QByteArrayList{"cLiCkOnHaLfBeAtS,yes\r"} << false << QStringList{"ClickOnHalfBeats=yes"};
    QTest::newRow("key without comma")
        << QByteArrayList{"Start\r"} << false << QStringList{"Start="};
    QTest::newRow("second comma ends the value")
        << QByteArrayList{"Pitch,40,50\r"} << false << QStringList{"Pitch=40"};
    // The reader does not judge values. Turning `abc` into 0 is left to `leadingNumber`, which has
    // its own table below.
    QTest::newRow("value of letters kept for the reader")
        << QByteArrayList{"BeatsPerMinute,abc\r"} << false << QStringList{"BeatsPerMinute=abc"};
    QTest::newRow("only carriage returns") << QByteArrayList{"\r\r\r"} << true << QStringList{};
    // The three reads join to `Pitch,40\rStart,0\r`. The middle one both ends the first message
    // and begins the second.
    QTest::newRow("split inside key and value")
        << QByteArrayList{"Pit", "ch,40\rSta", "rt,0\r"} << false << QStringList{"Pitch=40", "Start=0"};
    QTest::newRow("split before the carriage return")
        << QByteArrayList{"Stop,0", "\r"} << false << QStringList{"Stop=0"};
    QTest::newRow("one byte per read")
        << QByteArrayList{"H", "e", "a", "r", "t", "b", "e", "a", "t", ",", "0", "\r"} << false
        << QStringList{"Heartbeat=0"};
    // Keys must match in full: `Start ` with a trailing space is as unknown as `Tempo`, and so is
    // a message with nothing before its comma. The last message shows that reading goes on after
    // them.
    QTest::newRow("unknown keys skipped")
        << QByteArrayList{"Tempo,100\rStart ,0\r,0\rStart,0\r"} << false << QStringList{"Start=0"};
    // The lengths are given because these literals contain a zero byte, at which a `QByteArray`
    // made from a plain C string would end.
    QTest::newRow("garbage bytes skipped")
        << QByteArrayList{QByteArray("\x00\xff\x80,1\r", 6), QByteArray("Sta\0rt,0\r", 9), "Stop,0\r"}
        << false << QStringList{"Stop=0"};
    // Only the carriage return separates messages, so the second key here is a line feed followed
    // by `Stop`, which matches no key.
    QTest::newRow("line feeds belong to the text")
        << QByteArrayList{"Start,0\r\nStop,0\r"} << false << QStringList{"Start=0"};
    QTest::newRow("over-long message dropped")
        << QByteArrayList{tooLong + "\rStart,0\r"} << false << QStringList{"Start=0"};
    // The reader has to remember between reads that it is dropping. Otherwise the final `2` before
    // the carriage return, or the second block, would be taken as the start of a new message.
    QTest::newRow("over-long message across reads dropped to its end")
        << QByteArrayList{tooLong, tooLong, "2\rStop,0\r"} << false << QStringList{"Stop=0"};
    // The excess text must not come out through `takeUnterminated` either, even though the peer is
    // done.
    QTest::newRow("over-long unterminated text dropped")
        << QByteArrayList{"Start,0\r" + tooLong} << true << QStringList{"Start=0"};
    QTest::newRow("empty value")
        << QByteArrayList{"Pitch,\r"} << false << QStringList{"Pitch="};
}

// Each row holds the reads, whether the peer is done afterwards, and the messages expected in
// order of arrival.
void MetronomeProtocolTest::deliveries()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(bool, peerFinished);
    QFETCH(QStringList, messages);

    // One reader serves all reads of a row, since it carries the unfinished text from one `feed`
    // to the next.
    MetronomeMessageReader reader;
    QList<MetronomeMessage> received;
    for (const QByteArray &read : reads)
        received += reader.feed(read);
    if (peerFinished) {
        if (const auto last = reader.takeUnterminated())
            received.append(*last);
        // Taking the rest must also empty the reader, whether or not that rest was a usable
        // message.
        QVERIFY(!reader.hasUnterminated());
    }
    QCOMPARE(describe(received), messages);
}

void MetronomeProtocolTest::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint32>("number");

    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    QTest::newRow("plain") << QByteArray("120") << 120;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    // Reading stops at the first character that is not a digit, so 12.9 gives 12 and -12.9 gives
    // -12: the fraction is cut off, not rounded.
    QTest::newRow("fraction dropped") << QByteArray("12.9") << 12;
    QTest::newRow("negative fraction dropped") << QByteArray("-12.9") << -12;
    QTest::newRow("trailing letters") << QByteArray("85abc") << 85;
    QTest::newRow("letters") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("sign alone") << QByteArray("-") << 0;
    // Blanks are not skipped, so the number has to begin at the first byte.
    QTest::newRow("leading space") << QByteArray(" 5") << 0;
    QTest::newRow("fraction only") << QByteArray(".5") << 0;
    // The two limits themselves must come through exactly. The rows after them go beyond by as
    // little as one and must stop at the limit, not wrap round to the other sign.
    QTest::newRow("largest") << QByteArray("2147483647") << kMax;
    QTest::newRow("smallest") << QByteArray("-2147483648") << kMin;
    QTest::newRow("too large saturates") << QByteArray("2147483648") << kMax;
    QTest::newRow("far too large saturates") << QByteArray(60, '9') << kMax;
    QTest::newRow("too small saturates") << QByteArray("-99999999999") << kMin;
}

void MetronomeProtocolTest::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(qint32, number);
    QCOMPARE(MetronomeProtocol::leadingNumber(text), number);
}

void MetronomeProtocolTest::yesIgnoresCase()
{
    for (const char *yes : {"Yes", "yes", "YES", "yEs"})
        QVERIFY2(MetronomeProtocol::isYes(yes), yes);
    for (const char *no : {"No", "1", "true", "Yes ", "", "Y"})
        QVERIFY2(!MetronomeProtocol::isYes(no), no);
}

void MetronomeProtocolTest::writtenMessagesReadBack()
{
    QCOMPARE(MetronomeProtocol::message(MetronomeKey::BeatsPerMinute, 120), QByteArray("BeatsPerMinute,120\r"));
    QCOMPARE(MetronomeProtocol::message(MetronomeKey::Heartbeat, 0), QByteArray("Heartbeat,0\r"));
    QCOMPARE(MetronomeProtocol::message(MetronomeKey::ClickOnHalfBeats, "Yes"),
             QByteArray("ClickOnHalfBeats,Yes\r"));
    // Walks the enum by number, which relies on `BeatsPerMinute` being its first key, `Quit` its
    // last, and no gaps between them. A key added outside this range would go untested.
    for (int k = int(MetronomeKey::BeatsPerMinute); k <= int(MetronomeKey::Quit); ++k) {
        const auto key = MetronomeKey(k);
        MetronomeMessageReader reader;
        // A negative number also proves that the sign survives writing and reading.
        const QList<MetronomeMessage> read = reader.feed(MetronomeProtocol::message(key, -42));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().key, key);
        QCOMPARE(read.first().number(), -42);
    }
}

LUMICORD_TEST_MAIN_CORE(MetronomeProtocolTest)
#include "tst_protocol.moc"
