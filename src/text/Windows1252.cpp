#include "text/Windows1252.h"

#include <array>

namespace qm {

namespace {

// 0x80 to 0x9F; every other byte is the Unicode character of the same number.
// The five codes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same number, as Windows itself converts them: every byte of a
// file read from disk then writes back unchanged.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr char16_t toUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? HighControlRange[byte - 0x80] : char16_t(byte);
}

// The byte of a character, or -1 when the code page has none.
int toByte(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (std::size_t i = 0; i < HighControlRange.size(); ++i)
        if (HighControlRange[i] == ch) return int(0x80 + i);
    return -1;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = toUnicode(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::optional<QByteArray> encodeWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = toByte(text[i].unicode());
        if (byte < 0) return std::nullopt;
        bytes[i] = char(byte);
    }
    return bytes;
}

qsizetype firstUnencodableWindows1252(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (toByte(text[i].unicode()) < 0) return i;
    return -1;
}

} // namespace qm
