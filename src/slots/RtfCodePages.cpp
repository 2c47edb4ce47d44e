/*
 * Turns the bytes of RTF text into QString and charset numbers into code pages. decode reads Mac
 * Roman and Windows-1252 through the tables below and hands other pages to a QStringDecoder under
 * the name decoderName gives. canDecode makes the same choice without converting anything. No
 * state is kept between calls, so the functions can be called in any order.
 */
#include "RtfCodePages.h"

#include <QStringDecoder>

#include <array>

namespace lumicord::rtf {

namespace {

// Upper halves (0x80..0xFF) of the two tables every classic note uses.
constexpr std::array<char16_t, 128> kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// 0x80..0x9F of Windows-1252; the rest of its upper half is Latin-1. Unassigned bytes keep
// their C1 value so that nothing is lost.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives exactly one UTF-16 unit per byte, which is why the reserved size fits. A codePage other
// than MacRoman is read as Windows-1252.
QString decodeTable(const QByteArray &bytes, int codePage)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed, and a negative value would pass the ASCII test. Byte 0x8A
        // becomes index 10: U+00E4 in Mac Roman, U+0160 in Windows-1252.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            text.append(QChar(b));
        else if (codePage == MacRoman)
            text.append(QChar(kMacRoman[b - 0x80]));
        else if (b < 0xA0)
            text.append(QChar(kWindows1252[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

// An empty name means that no decoder should be tried.
QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return {};
}

} // namespace

// A result of 0 must be replaced by the caller: canDecode(0) is false and decode would read the
// bytes as Windows-1252.
int codePageOfCharset(int charset)
{
    // Charset 0 ("ANSI") and 1 ("default") mean the document's own code page.
    switch (charset) {
    case 77: return MacRoman;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

bool canDecode(int codePage)
{
    if (codePage == MacRoman || codePage == Windows1252 || codePage == 65001)
        return true;
    const QByteArray name = decoderName(codePage);
    // A name alone is not enough, as the converters available depend on how Qt was built.
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid();
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage == MacRoman || codePage == Windows1252)
        return decodeTable(bytes, codePage);
    const QByteArray name = decoderName(codePage);
    if (!name.isEmpty()) {
        // The decoder lives for one call only, so a multi-byte character must not be split between
        // two calls.
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return decodeTable(bytes, Windows1252);
}

int windows1252Byte(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // The table index gives the byte back: U+2014 is at index 23, so the result is 0x97. The C1
    // values that fill unassigned places are refused, so U+0081 gives -1 although decode yields it
    // for byte 0x81.
    for (int i = 0; i < int(kWindows1252.size()); ++i)
        if (kWindows1252[i] == ch && !(ch >= 0x80 && ch < 0xA0))
            return 0x80 + i;
    return -1;
}

} // namespace lumicord::rtf
