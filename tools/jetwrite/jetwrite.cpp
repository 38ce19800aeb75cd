// Minimal Jet 4 writer: the page layout, header mask, text encoding, rows and table
// definitions of the Jet 4 files that libmdb reads.
#include "jetwrite.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <cstring>

namespace jet {

namespace {

// Every page built below is this size, and page n starts at byte n * kPageSize of the image.
constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14;                     // data page header up to the offset table
// 4096 - 14 = 4082 bytes. pack() charges each row its size plus 2 for its offset-table entry
// against this budget.
constexpr int kDataSpace = kPageSize - kDataHeader; // bytes for rows + their 2-byte offsets
constexpr int kMaxRowsPerPage = 255;                // row part of a pg_row is one byte
// A continuation page of a table definition keeps an 8-byte header: type, a flag byte, free space
// and the next-page pointer, written in tdefPages. That leaves 4088 bytes of definition per page.
constexpr int kTdefChunk = kPageSize - 8;           // definition bytes per continuation page
// 16777215. A pg_row value is (page << 8) | row, so page numbers must fit in the upper 24 bits.
constexpr int kMaxPages = 0xFFFFFF;                 // page part of pg_row and catalog Id: 24 bits
constexpr int kMinMapBitmap = 64;                   // Access writes a 64-byte bitmap
// A usage-map row is one map-type byte, a 4-byte start page and the bitmap, all in one row. So the
// bitmap may use the row limit minus those 5 bytes.
constexpr int kMaxMapBitmap = kMaxRowBytes - 5;     // one inline usage-map row
constexpr quint32 kAccessConst = 1625;
constexpr quint32 kCatalogParent = 0x0F000001;
// Only the high bit is set. The catalog row of MSysObjects carries it in Flags.
constexpr quint32 kSystemFlag = 0x80000000;

// ---------------------------------------------------------------- little helpers

void put8(QByteArray& b, int off, quint8 v) {
    // Writes into existing bytes and never grows b, so off must already lie inside the array. The
    // same holds for put16 and put32.
    b[off] = char(v);
}
void put16(QByteArray& b, int off, quint16 v) {
    // Little-endian: the low byte goes first, as in every multi-byte field of the file.
    b[off] = char(v & 0xFF);
    b[off + 1] = char(v >> 8);
}
void put32(QByteArray& b, int off, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}
void app8(QByteArray& b, quint8 v) {
    // The app* helpers append instead of overwriting, so they build rows and definitions field by
    // field in file order.
    b.append(char(v));
}
void app16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void app32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void appDouble(QByteArray& b, double d) {
    // Copies the IEEE bit pattern and emits it low byte first through shifts. The stored order is
    // little-endian whatever the host's byte order is.
    quint64 bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    for (int i = 0; i < 8; ++i)
        b.append(char((bits >> (8 * i)) & 0xFF));
}

QString quoted(const QString& s) {
    // Wraps s in double quotes for error messages.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString where(const QString& table, int row, const QString& column, int line = 0) {
    QString s = QStringLiteral("table %1").arg(quoted(table));
    if (row > 0) {
        s += QStringLiteral(", row %1").arg(row);
        if (line > 0) s += QStringLiteral(" (line %1)").arg(line);
    }
    // A null QString leaves the column out, but an empty non-null name still prints as "".
    if (!column.isNull()) s += QStringLiteral(", column %1").arg(quoted(column));
    return s + QStringLiteral(": ");
}

void setError(QString* error, const QString& text) {
    // A null error pointer means the caller does not want the message, so it is dropped.
    if (error) *error = text;
}

bool isFixed(ColumnType t) {
    // Boolean counts as fixed even though it takes no bytes: its value lives in the null mask.
    return t != ColumnType::Text && t != ColumnType::Memo;
}

int fixedSize(ColumnType t) {
    switch (t) {
    case ColumnType::Integer:
        return 2;
    case ColumnType::Long:
        return 4;
    case ColumnType::Double:
        return 8;
    default:
        // Boolean and the variable types have no bytes in the fixed area, so they get 0. The same
        // 0 becomes the column length written for them in the definition.
        return 0;
    }
}

quint8 typeCode(ColumnType t) {
    switch (t) {
    case ColumnType::Boolean:
        return 0x01;
    case ColumnType::Integer:
        return 0x03;
    case ColumnType::Long:
        return 0x04;
    case ColumnType::Double:
        return 0x07;
    case ColumnType::Text:
        return 0x0A;
    case ColumnType::Memo:
        return 0x0C;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// Strict number syntax (C locale, no blanks).
const QRegularExpression& integerSyntax() {
    // Only an optional sign and digits are allowed. Blanks, group separators and a decimal point
    // all fail, so " 5", "1,000" and "5.0" are rejected.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}
const QRegularExpression& doubleSyntax() {
    // Accepts forms such as "1", "1.", ".5" and "-2.5e+3". It rejects "inf", "nan", hex and any
    // blank, so the C-locale conversion that follows never sees them.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re;
}

QString shortText(const QString& s) {
    // Keeps messages short: at most 40 characters plus "...". Newline, CR and tab are shown
    // escaped so the quoted text stays on one line.
    QString t = s.size() > 40 ? s.left(40) + QStringLiteral("...") : s;
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    t.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return quoted(t);
}

// Integer value of v, for Integer/Long/Boolean columns.
std::optional<qint64> integerOf(const Value& v, QString* why, bool* hugeNonZero = nullptr) {
    // A true Boolean maps to -1 and a false one to 0. Callers must pass a non-null why and must
    // have handled the null alternative already, because std::get on the QString alternative would
    // throw for it.
    if (const bool* b = std::get_if<bool>(&v)) return *b ? -1 : 0;
    if (const qint64* i = std::get_if<qint64>(&v)) return *i;
    if (const double* d = std::get_if<double>(&v)) {
        // Rejects NaN, infinities and fractions: 3.5 fails, 3.0 passes as 3.
        if (!std::isfinite(*d) || std::trunc(*d) != *d) {
            *why = QStringLiteral("%1 is not an integer").arg(*d, 0, 'g', 17);
            return std::nullopt;
        }
        // The bound ±9.2e18 lies just inside the qint64 range. This keeps the cast below defined;
        // the exact Integer and Long ranges are checked later by the caller.
        if (*d < -9.2e18 || *d > 9.2e18) {
            *why = QStringLiteral("%1 is out of range").arg(*d, 0, 'g', 17);
            return std::nullopt;
        }
        return qint64(*d);
    }
    const QString& s = std::get<QString>(v);
    if (!integerSyntax().match(s).hasMatch()) {
        *why = QStringLiteral("%1 is not an integer").arg(shortText(s));
        return std::nullopt;
    }
    bool ok = false;
    // The regex has matched, so a failing toLongLong can only mean the digits overflow qint64.
    const qint64 n = s.toLongLong(&ok);
    if (!ok) {
        // An overflowing digit string such as "99999999999999999999" is surely non-zero, so for a
        // Boolean it returns 1 and sets the flag rather than failing.
        if (hugeNonZero) { // a Boolean only needs zero / non-zero
            *hugeNonZero = true;
            return 1;
        }
        *why = QStringLiteral("%1 is out of range").arg(shortText(s));
        return std::nullopt;
    }
    return n;
}

// ---------------------------------------------------------------- RC4 header mask

QByteArray rc4Keystream(const QByteArray& key, int n) {
    // Plain RC4. The key-scheduling loop below permutes s with the key, then the output loop
    // produces n keystream bytes. The key must not be empty, since i % key.size() would divide by
    // zero.
    std::array<quint8, 256> s;
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(n, '\0');
    // Each step advances i, moves j by s[i], swaps the two entries and outputs the byte that s[i]
    // + s[j] indexes. The state carries over from the scheduling loop above.
    for (int k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[k] = char(s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

QByteArray headerPage() {
    // All fields not set here stay zero. That zero is also the creation date and the password mask
    // described below.
    QByteArray p(kPageSize, '\0');
    put8(p, 0x00, 0x00);
    put8(p, 0x01, 0x01);
    // 15 characters plus the terminating NUL make the 16 bytes copied.
    std::memcpy(p.data() + 0x04, "Standard Jet DB", 16); // with its NUL
    put32(p, 0x14, 1);                                   // Jet 4
    put16(p, 0x3C, 1252);                                // code page
    put32(p, 0x3E, 0);                                   // database key: no encryption
    // 0x42: password mask = floor(creation date 0) repeated = zeros; 0x72: creation date 0.
    put32(p, 0x6E, 0x0409); // sort order 1033, version 0
    // Built once and reused. The fields at 0x3C, 0x3E and 0x6E all lie inside the masked range
    // 0x18..0x97, so they must be written before the XOR below, which a reader undoes with the
    // same keystream.
    static const QByteArray mask = rc4Keystream(QByteArray::fromHex("c7da396b"), 128);
    // XOR with the 128-byte keystream covers offsets 0x18 through 0x97.
    for (int i = 0; i < 128; ++i)
        p[0x18 + i] = char(quint8(p[0x18 + i]) ^ quint8(mask[i]));
    return p;
}

// ---------------------------------------------------------------- text encoding

// The stored bytes of a (validated) text value: compressed "FF FE" + one byte per char when every
// char is in U+0001..U+00FF and the string has 3 or more chars, else UCS-2LE.
QByteArray encodeText(const QString& s) {
    QByteArray out;
    // Strings of fewer than 3 characters always use UCS-2LE. For example, "ab" takes 4 bytes,
    // while "abc" becomes FF FE 61 62 63, 5 bytes instead of 6.
    bool compressible = s.size() >= 3;
    for (QChar c : s) {
        // A NUL or any character above U+00FF forces the two-byte form for the whole string.
        if (c.unicode() == 0 || c.unicode() > 0xFF) {
            compressible = false;
            break;
        }
    }
    if (compressible) {
        out.reserve(2 + s.size());
        app8(out, 0xFF);
        app8(out, 0xFE);
        for (QChar c : s)
            app8(out, quint8(c.unicode()));
    } else {
        // Each UTF-16 unit is written as two bytes, low byte first. checkText has already ruled
        // out surrogates, so each unit is one character.
        out.reserve(2 * s.size());
        for (QChar c : s)
            app16(out, c.unicode());
    }
    return out;
}

QString checkText(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u == 0) return QStringLiteral("text contains U+0000, which cannot be stored");
        // Any surrogate is rejected, so a character outside the BMP fails at its first half. The
        // reported position is 1-based.
        if (QChar::isSurrogate(u))
            return QStringLiteral("text contains a character outside the Basic Multilingual "
                                  "Plane (or a lone surrogate) at position %1, which cannot be "
                                  "stored")
                .arg(i + 1);
    }
    // In UCS-2LE, U+FEFF is stored as FF FE, the same bytes as the compression marker. A leading
    // U+FEFF would therefore make a reader decode the value as compressed text.
    if (!s.isEmpty() && s[0].unicode() == 0xFEFF)
        return QStringLiteral("text starts with U+FEFF, which readers take for the compression "
                              "marker");
    return {};
}

} // namespace

QString columnTypeName(const Column& c) {
    switch (c.type) {
    case ColumnType::Boolean:
        return QStringLiteral("Boolean");
    case ColumnType::Integer:
        return QStringLiteral("Integer");
    case ColumnType::Long:
        return QStringLiteral("Long");
    case ColumnType::Double:
        return QStringLiteral("Double");
    case ColumnType::Text:
        // The length in the name lets messages and header cells show the same form, e.g.
        // "Text(50)".
        return QStringLiteral("Text(%1)").arg(c.maxChars);
    case ColumnType::Memo:
        return QStringLiteral("Memo");
    }
    return QStringLiteral("?");
}

std::optional<Value> normalizeValue(const Column& c, const Value& v, QString* why) {
    QString dummy;
    // why is always written on failure, so a dummy stands in when the caller passes null.
    if (!why) why = &dummy;
    if (std::holds_alternative<std::monostate>(v)) {
        // A null in any other column stays null.
        if (c.type == ColumnType::Boolean)
            return Value(false); // Jet has no NULL Boolean: the null-mask bit is the value
        return v;
    }
    switch (c.type) {
    case ColumnType::Boolean: {
        bool huge = false;
        const auto n = integerOf(v, why, &huge);
        if (!n) {
            *why = QStringLiteral("Boolean needs an integer (-1 or 0): ") + *why;
            return std::nullopt;
        }
        // Any non-zero integer becomes true. "2", "-1" and an overflowing digit string all give
        // true; "0" and "-0" give false.
        return Value(*n != 0);
    }
    case ColumnType::Integer:
    case ColumnType::Long: {
        const auto n = integerOf(v, why);
        if (!n) return std::nullopt;
        // Integer takes 16 bits and Long takes 32. The result is still stored as qint64, so
        // encodeRow narrows it.
        const qint64 lo = c.type == ColumnType::Integer ? -32768 : qint64(INT32_MIN);
        const qint64 hi = c.type == ColumnType::Integer ? 32767 : qint64(INT32_MAX);
        if (*n < lo || *n > hi) {
            *why = QStringLiteral("%1 value %2 is outside %3..%4")
                       .arg(columnTypeName(c))
                       .arg(*n)
                       .arg(lo)
                       .arg(hi);
            return std::nullopt;
        }
        return Value(qint64(*n));
    }
    case ColumnType::Double: {
        double d = 0;
        if (const bool* b = std::get_if<bool>(&v)) {
            d = *b ? -1.0 : 0.0;
        } else if (const qint64* i = std::get_if<qint64>(&v)) {
            // Round-tripping through double finds values that have no exact Double. For example,
            // 9007199254740993 becomes 9007199254740992.0 and fails the comparison.
            d = double(*i);
            // Values near INT64_MAX round to 2^63. The first test catches them before the cast
            // back, which would be undefined for them.
            if (d >= 9223372036854775808.0 || qint64(d) != *i) {
                *why = QStringLiteral("%1 has no exact Double value").arg(*i);
                return std::nullopt;
            }
        } else if (const double* p = std::get_if<double>(&v)) {
            d = *p;
        } else {
            const QString& s = std::get<QString>(v);
            bool ok = false;
            // The regex runs first, so the C-locale conversion sees only strict decimal syntax.
            // Otherwise ok stays false and the value is reported as not a number.
            if (doubleSyntax().match(s).hasMatch()) d = s.toLatin1().toDouble(&ok);
            if (!ok) {
                *why = QStringLiteral("%1 is not a number").arg(shortText(s));
                return std::nullopt;
            }
        }
        // This rejects infinite and NaN results from every source, including a string whose
        // exponent overflows.
        if (!std::isfinite(d)) {
            *why = QStringLiteral("Double value is not finite");
            return std::nullopt;
        }
        return Value(d);
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
        QString s;
        // A Boolean is rejected for text rather than turned into "-1" or "0".
        if (std::holds_alternative<bool>(v)) {
            *why = QStringLiteral("a Boolean value is not text");
            return std::nullopt;
        } else if (const qint64* i = std::get_if<qint64>(&v)) {
            s = QString::number(*i);
        } else if (const double* d = std::get_if<double>(&v)) {
            if (!std::isfinite(*d)) {
                *why = QStringLiteral("Double value is not finite");
                return std::nullopt;
            }
            // Gives the shortest text that reads back to the same double: 0.1 becomes "0.1", not
            // "0.10000000000000001".
            s = QString::number(*d, 'g', QLocale::FloatingPointShortest);
        } else {
            s = std::get<QString>(v);
        }
        const QString bad = checkText(s);
        if (!bad.isEmpty()) {
            *why = bad;
            return std::nullopt;
        }
        // Counts UTF-16 units. After checkText these equal characters. Memo has no length check
        // here; only the row-size limit in buildDatabase bounds it.
        if (c.type == ColumnType::Text && s.size() > c.maxChars) {
            *why = QStringLiteral("text of %1 characters is longer than %2")
                       .arg(s.size())
                       .arg(columnTypeName(c));
            return std::nullopt;
        }
        return Value(s);
    }
    }
    // Reached only for a type value outside the enumerators. In that case why is left as it was.
    return std::nullopt;
}

// ================================================================ text format parser

namespace {

std::optional<Column> parseHeaderCell(const QString& cell, QString* why) {
    // Splits at the last colon, so a name may itself contain colons: "a:b:Long" gives the name
    // "a:b" and the type Long. An empty name passes here and is caught by checkName in
    // buildDatabase.
    const qsizetype colon = cell.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        *why = QStringLiteral("header cell %1 is not <Column Name>:<Type>").arg(shortText(cell));
        return std::nullopt;
    }
    Column c;
    c.name = cell.left(colon);
    const QString type = cell.mid(colon + 1);
    // One to three digits are allowed, so "Text(0)" reaches the range check below, while
    // "Text(1000)" fails the regex and is reported as an unknown type.
    static const QRegularExpression textRe(QStringLiteral("^Text\\(([0-9]{1,3})\\)$"));
    if (type == QLatin1String("Boolean")) {
        c.type = ColumnType::Boolean;
    } else if (type == QLatin1String("Integer")) {
        c.type = ColumnType::Integer;
    } else if (type == QLatin1String("Long")) {
        c.type = ColumnType::Long;
    } else if (type == QLatin1String("Double")) {
        c.type = ColumnType::Double;
    } else if (type == QLatin1String("Memo")) {
        c.type = ColumnType::Memo;
    } else if (const auto m = textRe.match(type); m.hasMatch()) {
        c.type = ColumnType::Text;
        c.maxChars = m.captured(1).toInt();
        if (c.maxChars < 1 || c.maxChars > kMaxTextChars) {
            *why = QStringLiteral("Text length %1 is outside 1..255").arg(c.maxChars);
            return std::nullopt;
        }
    } else {
        *why = QStringLiteral("unknown column type %1 (expected Boolean, Integer, Long, Double, "
                              "Text(n) or Memo)")
                   .arg(shortText(type));
        return std::nullopt;
    }
    return c;
}

// Undoes the text escapes \\ \t \n \r.
std::optional<QString> unescape(const QString& cell, QString* why) {
    // Fast path: a cell without a backslash is returned as it is.
    if (!cell.contains(QLatin1Char('\\'))) return cell;
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A trailing single backslash cannot start an escape.
        if (i + 1 >= cell.size()) {
            *why = QStringLiteral("text ends with a lone backslash (write \\\\ for a backslash)");
            return std::nullopt;
        }
        // The index is advanced past the escape letter, so "\\n" yields one newline and the scan
        // continues after it.
        const QChar e = cell[++i];
        if (e == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else {
            *why = QStringLiteral("unknown escape \\%1 (only \\\\, \\t, \\n, \\r, and \\N alone "
                                  "for NULL)")
                       .arg(e);
            return std::nullopt;
        }
    }
    return out;
}

std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    // Stateless decoding treats each cell alone. With ConvertInitialBom, a leading U+FEFF is kept
    // as a character rather than dropped, so checkText can reject it in Text and Memo cells.
    QStringDecoder dec(QStringDecoder::Utf8,
                       QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = dec.decode(bytes);
    // Any malformed byte sequence rejects the whole cell or line.
    if (dec.hasError()) return std::nullopt;
    return s;
}

} // namespace

std::optional<Table> parseTableText(const QByteArray& utf8, QString* error) {
    QByteArrayView all(utf8);
    // Only a BOM at the very start of the file is skipped. A BOM inside a later line stays in that
    // line's bytes.
    if (all.startsWith("\xEF\xBB\xBF")) all = all.sliced(3);
    QList<QByteArrayView> lines;
    // Splits on LF and drops one CR before it, so LF and CRLF files read the same. An empty input
    // yields one empty line.
    for (qsizetype start = 0;;) {
        const qsizetype nl = all.indexOf('\n', start);
        QByteArrayView line = nl < 0 ? all.sliced(start) : all.sliced(start, nl - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line);
        if (nl < 0) break;
        start = nl + 1;
    }
    // Trailing blank lines, including the one after a final newline, add no rows. A blank line in
    // the middle stays and becomes a row with a single empty cell.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    Table t;
    // line 1: @table <name>
    {
        // An empty file still reaches the regex, as an empty string, so it fails with the same
        // line-1 message.
        const auto first =
            lines.isEmpty() ? std::optional<QString>(QString()) : decodeUtf8(lines[0]);
        if (!first) {
            setError(error, QStringLiteral("line 1: invalid UTF-8"));
            return std::nullopt;
        }
        static const QRegularExpression re(QStringLiteral("^@table[ \\t]+(.*)$"));
        const auto m = re.match(*first);
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty()) {
            setError(error, QStringLiteral("line 1: expected \"@table <Table Name>\""));
            return std::nullopt;
        }
        // Leading and trailing blanks of the name are trimmed. checkName in buildDatabase judges
        // the rest.
        t.name = m.captured(1).trimmed();
    }
    // line 2: header
    if (lines.size() < 2 || lines[1].isEmpty()) {
        setError(error, where(t.name, 0, QString()) +
                            QStringLiteral("line 2: missing header <Column Name>:<Type>..."));
        return std::nullopt;
    }
    {
        const auto header = decodeUtf8(lines[1]);
        if (!header) {
            setError(error, where(t.name, 0, QString()) + QStringLiteral("line 2: invalid UTF-8"));
            return std::nullopt;
        }
        // The header is split on tabs only. Each cell must be Name:Type.
        const QStringList cells = header->split(QLatin1Char('\t'));
        for (int i = 0; i < cells.size(); ++i) {
            QString why;
            const auto c = parseHeaderCell(cells[i], &why);
            if (!c) {
                // The failing column is named by its text before the colon. When there is no
                // colon, it is named by its 1-based position, such as "#3".
                const qsizetype colon = cells[i].lastIndexOf(QLatin1Char(':'));
                const QString name =
                    colon < 0 ? QStringLiteral("#%1").arg(i + 1) : cells[i].left(colon);
                setError(error, where(t.name, 0, name) + why);
                return std::nullopt;
            }
            t.columns.append(*c);
        }
    }
    const int ncols = int(t.columns.size());
    // rows
    t.rows.reserve(lines.size() - 2);
    for (qsizetype li = 2; li < lines.size(); ++li) {
        const int row = int(li - 1);
        const int lineNo = int(li + 1);
        // Cells are split on tab bytes before decoding, so invalid UTF-8 in one cell is blamed on
        // that cell alone.
        const QList<QByteArrayView> cells = [&] {
            QList<QByteArrayView> out;
            const QByteArrayView l = lines[li];
            for (qsizetype s = 0;;) {
                const qsizetype tab = l.indexOf('\t', s);
                out.append(tab < 0 ? l.sliced(s) : l.sliced(s, tab - s));
                if (tab < 0) break;
                s = tab + 1;
            }
            return out;
        }();
        if (cells.size() != ncols) {
            setError(error, where(t.name, row, QString(), lineNo) +
                                QStringLiteral("%1 cells, but the header has %2 columns")
                                    .arg(cells.size())
                                    .arg(ncols));
            return std::nullopt;
        }
        QList<Value> values;
        values.reserve(ncols);
        for (int ci = 0; ci < ncols; ++ci) {
            const Column& col = t.columns[ci];
            auto fail = [&](const QString& why) {
                setError(error, where(t.name, row, col.name, lineNo) + why);
                return std::nullopt;
            };
            // Only a cell that is exactly \N is NULL. For Text columns, a literal backslash
            // followed by N has to be written \\N.
            if (cells[ci] == "\\N") {
                values.append(std::monostate{});
                continue;
            }
            const auto text = decodeUtf8(cells[ci]);
            if (!text) return fail(QStringLiteral("invalid UTF-8"));
            Value raw;
            // Escapes are undone only in text columns. Numeric and Boolean cells go to
            // normalizeValue as they are, where the strict syntax rejects any backslash.
            if (col.type == ColumnType::Text || col.type == ColumnType::Memo) {
                QString why;
                const auto s = unescape(*text, &why);
                if (!s) return fail(why);
                raw = *s;
            } else {
                raw = *text;
            }
            QString why;
            // The same normalization runs again in buildDatabase on already-normalized values. It
            // is idempotent, so a parsed Table can be passed straight to it.
            const auto v = normalizeValue(col, raw, &why);
            if (!v) return fail(why);
            values.append(*v);
        }
        t.rows.append(std::move(values));
    }
    return t;
}

// ================================================================ database builder

namespace {

// This is per-column placement within a row, indexed like the column list. For the columns Long,
// Text, Boolean, Double and Memo, fixedOffset is 0,0,4,4,0, fixedBytes is 12, varIndex gives 0 to
// Text and 1 to Memo, and numVar is 2.
struct Layout {
    // per column
    QList<int> fixedOffset; // fixed columns: offset in the fixed area
    QList<int> varIndex;    // variable columns: index among them
    int fixedBytes = 0;
    int numVar = 0;
};

Layout layoutOf(const QList<Column>& cols) {
    Layout l;
    for (const Column& c : cols) {
        if (isFixed(c.type)) {
            l.fixedOffset.append(l.fixedBytes);
            l.varIndex.append(0);
            l.fixedBytes += fixedSize(c.type);
        } else {
            l.fixedOffset.append(0);
            l.varIndex.append(l.numVar++);
        }
    }
    return l;
}

// Encodes one row of normalized values. If the row is too long, *bigColumn is the column
// with the largest variable value.
QByteArray encodeRow(const QList<Column>& cols, const Layout& l, const QList<Value>& vals) {
    // Values must already be normalized: qint64 for Integer and Long, bool for Boolean, double for
    // Double, QString or null for text. Otherwise std::get throws.
    const int ncols = int(cols.size());
    // One null-mask bit per column: 3 columns need 1 byte, and 9 need 2.
    const int maskBytes = (ncols + 7) / 8;
    QByteArray mask(maskBytes, '\0');
    QByteArray row;
    // A row starts with its column count. Then come the fixed fields, the variable data, the
    // variable-offset table and the mask.
    app16(row, quint16(ncols));
    QList<QByteArray> var;
    var.reserve(l.numVar);
    for (int i = 0; i < ncols; ++i) {
        const Column& c = cols[i];
        const Value& v = vals[i];
        const bool isNull = std::holds_alternative<std::monostate>(v);
        // A mask bit is set for non-null values. For Boolean, the bit is the value itself, so a
        // Boolean adds nothing to the fixed area.
        bool bit = !isNull;
        switch (c.type) {
        case ColumnType::Boolean:
            bit = std::get<bool>(v);
            break;
        case ColumnType::Integer:
            // A NULL fixed column still takes its bytes, written as zero, so later fixed offsets
            // stay valid.
            app16(row, isNull ? 0 : quint16(std::get<qint64>(v)));
            break;
        case ColumnType::Long:
            app32(row, isNull ? 0 : quint32(std::get<qint64>(v)));
            break;
        case ColumnType::Double:
            appDouble(row, isNull ? 0.0 : std::get<double>(v));
            break;
        case ColumnType::Text:
            var.append(isNull ? QByteArray() : encodeText(std::get<QString>(v)));
            break;
        case ColumnType::Memo: {
            QByteArray m;
            // A NULL or empty memo stores zero bytes. Other memos are stored inline: a 4-byte
            // length with the high bit set, 8 zero bytes, then the text. Those 12 bytes are why
            // the row-size message adds 12 for a memo.
            if (!isNull && !std::get<QString>(v).isEmpty()) {
                const QByteArray text = encodeText(std::get<QString>(v));
                app32(m, quint32(text.size()) | 0x80000000u); // inline memo
                app32(m, 0);
                app32(m, 0);
                m += text;
            }
            var.append(m);
            break;
        }
        }
        if (bit) mask[i / 8] = char(quint8(mask[i / 8]) | (1u << (i % 8)));
    }
    // Rows without variable columns end right after the fixed area and the mask.
    if (l.numVar > 0) {
        QList<int> offsets;
        for (const QByteArray& b : var) {
            // Each offset is measured from the row start, before the variable data is appended.
            offsets.append(int(row.size()));
            row += b;
        }
        // The end-of-data offset comes first. The variable offsets follow in reverse order, last
        // column first, and then their count.
        app16(row, quint16(row.size())); // eod
        for (int k = l.numVar - 1; k >= 0; --k)
            app16(row, quint16(offsets[k]));
        app16(row, quint16(l.numVar));
    }
    row += mask;
    return row;
}

// Rows of one table packed into data pages.
struct PackedTable {
    QList<QList<int>> pages; // row indexes per page
    QList<QByteArray> rows;
};

void pack(PackedTable& p) {
    QList<int> cur;
    int used = 0;
    for (int i = 0; i < p.rows.size(); ++i) {
        // Each row also costs 2 bytes for its offset-table entry.
        const int need = int(p.rows[i].size()) + 2;
        // A new page starts when the row would overflow 4082 bytes or the page already holds 255
        // rows. A non-empty page is required first, so one row always fits on a fresh page.
        if (!cur.isEmpty() && (used + need > kDataSpace || cur.size() >= kMaxRowsPerPage)) {
            p.pages.append(cur);
            cur.clear();
            used = 0;
        }
        cur.append(i);
        used += need;
    }
    if (!cur.isEmpty()) p.pages.append(cur);
}

QByteArray dataPage(quint32 owner, const QList<QByteArray>& rows) {
    QByteArray p(kPageSize, '\0');
    put8(p, 0, 0x01);
    put8(p, 1, 0x01);
    int end = kPageSize;
    int used = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows fill the page from its end downward, and the offset table grows upward from byte
        // 14. For example, a first row of 20 bytes lands at 4076, and 4076 is written at byte 14.
        const int start = end - int(rows[i].size());
        std::memcpy(p.data() + start, rows[i].constData(), size_t(rows[i].size()));
        put16(p, kDataHeader + 2 * i, quint16(start));
        used += int(rows[i].size()) + 2;
        end = start;
    }
    // Free space is what remains of the 4082 bytes. For one 20-byte row that is 4082 - 22 = 4060.
    put16(p, 2, quint16(kDataSpace - used));
    // The owner is the page of the table definition whose rows these are. Usage-map holder pages
    // pass 0.
    put32(p, 4, owner);
    put16(p, 12, quint16(rows.size()));
    return p;
}

// Table definition bytes (before splitting into pages).
QByteArray tableDefinition(const QList<Column>& cols, quint32 numRows, bool system,
                           quint32 ownedMap, quint32 freeMap) {
    const Layout l = layoutOf(cols);
    // The fixed header is 63 bytes. Column entries, names, memo map entries and an FF FF
    // terminator are appended after it.
    QByteArray d(63, '\0');
    put8(d, 0, 0x02);
    put8(d, 1, 0x01);
    put32(d, 12, kAccessConst);
    put32(d, 16, numRows);
    // The column count is written twice, at 41 and 45. The count of variable columns sits between
    // them.
    put8(d, 24, 0x01);
    put8(d, 40, system ? 0x53 : 0x4E);
    put16(d, 41, quint16(cols.size()));
    put16(d, 43, quint16(l.numVar));
    put16(d, 45, quint16(cols.size()));
    put32(d, 55, ownedMap);
    put32(d, 59, freeMap);
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        const bool text = c.type == ColumnType::Text || c.type == ColumnType::Memo;
        // Each column entry is 25 bytes: 1 + 4 + 2 + 2 + 2 + 4 + 1 + 1 + 4 + 2 + 2. buildDatabase
        // relies on this when it patches the LvProp type.
        app8(d, typeCode(c.type));
        app32(d, kAccessConst);
        app16(d, quint16(i));
        app16(d, quint16(isFixed(c.type) ? 0 : l.varIndex[i]));
        app16(d, quint16(i));
        // Text and Memo carry 0x0409, the same value as the sort order in the header page. Other
        // types carry 0.
        app32(d, text ? 0x0409 : 0);
        app8(d, isFixed(c.type) ? 0x03 : 0x02);
        app8(d, text ? 0x01 : 0x00);
        app32(d, 0);
        app16(d, quint16(isFixed(c.type) ? l.fixedOffset[i] : 0));
        // Text stores 2 bytes per character: Text(50) gives 100. Memo and Boolean get 0 from
        // fixedSize.
        app16(d, quint16(c.type == ColumnType::Text ? 2 * c.maxChars : fixedSize(c.type)));
    }
    for (const Column& c : cols) {
        // Each name is stored as UTF-16LE after its byte length: "Id" gives 4.
        app16(d, quint16(2 * c.name.size()));
        for (QChar ch : c.name)
            app16(d, ch.unicode());
    }
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].type == ColumnType::Memo) { // Access keeps per-LVAL-column maps here
            app16(d, quint16(i));
            app32(d, freeMap);
            app32(d, freeMap);
        }
    }
    app8(d, 0xFF);
    app8(d, 0xFF);
    // The total length is patched in last, once every part is appended.
    put32(d, 8, quint32(d.size()));
    return d;
}

int tdefPageCount(int definitionBytes) {
    // For example, 10000 bytes give 1 + (10000 - 4096 + 4087) / 4088 = 3 pages: 4096 on the first
    // page, then 4088 and the remaining 1816.
    if (definitionBytes <= kPageSize) return 1;
    return 1 + (definitionBytes - kPageSize + kTdefChunk - 1) / kTdefChunk;
}

// Splits a definition over its pages; pages[i] gets the next-page pointer.
QList<QByteArray> tdefPages(QByteArray d, quint32 firstPage) {
    const int n = tdefPageCount(int(d.size()));
    QList<QByteArray> pages;
    // Pages of one definition are consecutive starting at firstPage, so the next page is always
    // firstPage + 1. A single page has 0 as its next pointer.
    put32(d, 4, n > 1 ? firstPage + 1 : 0);
    QByteArray first(kPageSize, '\0');
    const int firstLen = int(qMin<qsizetype>(d.size(), kPageSize));
    std::memcpy(first.data(), d.constData(), size_t(firstLen));
    // The first page is the definition's own start, whose header fills bytes 0..1 and 4..11. Only
    // the free-space count at byte 2 is added here.
    put16(first, 2, quint16(kPageSize - firstLen));
    pages.append(first);
    for (int i = 1, pos = kPageSize; i < n; ++i, pos += kTdefChunk) {
        QByteArray p(kPageSize, '\0');
        const int len = int(qMin<qsizetype>(d.size() - pos, kTdefChunk));
        put8(p, 0, 0x02);
        put8(p, 1, 0x01);
        put16(p, 2, quint16(kTdefChunk - len));
        // Each continuation page points to the following one. The last one points to 0.
        put32(p, 4, i + 1 < n ? firstPage + quint32(i) + 1 : 0);
        std::memcpy(p.data() + 8, d.constData() + pos, size_t(len));
        pages.append(p);
    }
    return pages;
}

QString checkName(const QString& name, const char* what) {
    const QString w = QString::fromLatin1(what);
    // Length counts UTF-16 units.
    if (name.isEmpty()) return QStringLiteral("empty %1 name").arg(w);
    if (name.size() > kMaxNameChars)
        return QStringLiteral("%1 name %2 is longer than %3 characters")
            .arg(w, shortText(name))
            .arg(kMaxNameChars);
    if (name.front().isSpace() || name.back().isSpace())
        return QStringLiteral("%1 name %2 starts or ends with a blank").arg(w, shortText(name));
    for (QChar c : name) {
        // Rejects C0 controls, DEL and any surrogate. Other characters, including blanks inside
        // the name, are allowed.
        if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() == 0x7F)
            return QStringLiteral("%1 name %2 contains a control character or a character "
                                  "outside the Basic Multilingual Plane")
                .arg(w, shortText(name));
    }
    return {};
}

const QList<Column>& catalogColumns() {
    // The catalog layout matches what catRow fills: one value per column, in this order.
    static const QList<Column> cols = {
        {QStringLiteral("Id"), ColumnType::Long, 0},
        {QStringLiteral("ParentId"), ColumnType::Long, 0},
        {QStringLiteral("Name"), ColumnType::Text, 255},
        {QStringLiteral("Type"), ColumnType::Integer, 0},
        {QStringLiteral("Flags"), ColumnType::Long, 0},
        {QStringLiteral("LvProp"), ColumnType::Memo, 0}, // replaced by OLE (0x0B) below
    };
    return cols;
}

} // namespace

std::optional<QByteArray> buildDatabase(const QList<Table>& tables, QString* error,
                                        int* errorTable) {
    // -1 means no table is to blame. fail() stores the table index, or -1 for errors about the
    // whole database.
    if (errorTable) *errorTable = -1;
    auto fail = [&](int table, const QString& text) -> std::optional<QByteArray> {
        if (errorTable) *errorTable = table;
        setError(error, text);
        return std::nullopt;
    };

    // ---- validate and encode the user tables
    const int ntables = int(tables.size());
    QList<PackedTable> packed(ntables);
    for (int ti = 0; ti < ntables; ++ti) {
        const Table& t = tables[ti];
        if (QString bad = checkName(t.name, "table"); !bad.isEmpty())
            return fail(ti, where(t.name, 0, QString()) + bad);
        // The catalog table's own name is refused, compared without regard to case.
        if (t.name.compare(QLatin1String("MSysObjects"), Qt::CaseInsensitive) == 0)
            return fail(ti, where(t.name, 0, QString()) +
                                QStringLiteral("the name is reserved for the catalog"));
        // Each table is compared only with earlier ones, so a duplicate is reported at its second
        // occurrence.
        for (int tj = 0; tj < ti; ++tj) {
            // libmdb looks tables up ASCII case-insensitively
            if (tables[tj].name.compare(t.name, Qt::CaseInsensitive) == 0)
                return fail(ti, where(t.name, 0, QString()) +
                                    QStringLiteral("a table of this name is already defined"));
        }
        if (t.columns.isEmpty())
            return fail(ti, where(t.name, 0, QString()) + QStringLiteral("table has no columns"));
        if (t.columns.size() > kMaxColumns)
            return fail(ti, where(t.name, 0, QString()) +
                                QStringLiteral("%1 columns, more than the %2 supported")
                                    .arg(t.columns.size())
                                    .arg(kMaxColumns));
        for (int ci = 0; ci < t.columns.size(); ++ci) {
            const Column& c = t.columns[ci];
            if (QString bad = checkName(c.name, "column"); !bad.isEmpty())
                return fail(ti, where(t.name, 0, c.name) + bad);
            for (int cj = 0; cj < ci; ++cj) {
                if (t.columns[cj].name.compare(c.name, Qt::CaseInsensitive) == 0)
                    return fail(ti, where(t.name, 0, c.name) +
                                        QStringLiteral("a column of this name is already defined"));
            }
            if (c.type == ColumnType::Text && (c.maxChars < 1 || c.maxChars > kMaxTextChars))
                return fail(ti,
                            where(t.name, 0, c.name) +
                                QStringLiteral("Text length %1 is outside 1..255").arg(c.maxChars));
            // Catches enum values outside the six types, which a caller building Table by hand
            // could pass.
            switch (c.type) {
            case ColumnType::Boolean:
            case ColumnType::Integer:
            case ColumnType::Long:
            case ColumnType::Double:
            case ColumnType::Text:
            case ColumnType::Memo:
                break;
            default:
                return fail(ti, where(t.name, 0, c.name) + QStringLiteral("unknown column type"));
            }
        }
        const Layout l = layoutOf(t.columns);
        PackedTable& p = packed[ti];
        p.rows.reserve(t.rows.size());
        // One buffer is reused for all rows of the table. Each slot is overwritten before
        // encodeRow reads it.
        QList<Value> norm(t.columns.size());
        for (int ri = 0; ri < t.rows.size(); ++ri) {
            const QList<Value>& r = t.rows[ri];
            if (r.size() != t.columns.size())
                return fail(ti, where(t.name, ri + 1, QString()) +
                                    QStringLiteral("%1 cells, but the table has %2 columns")
                                        .arg(r.size())
                                        .arg(t.columns.size()));
            for (int ci = 0; ci < r.size(); ++ci) {
                QString why;
                auto v = normalizeValue(t.columns[ci], r[ci], &why);
                if (!v) return fail(ti, where(t.name, ri + 1, t.columns[ci].name) + why);
                norm[ci] = std::move(*v);
            }
            QByteArray row = encodeRow(t.columns, l, norm);
            // Each value is checked on its own by normalizeValue. Only the encoded whole row shows
            // whether fixed and variable parts together exceed the limit.
            if (row.size() > kMaxRowBytes) {
                // name the column holding the largest variable value
                int big = -1;
                qsizetype bigSize = -1;
                for (int ci = 0; ci < norm.size(); ++ci) {
                    // Only Text and Memo values are still QString after normalization, so only
                    // they are ranked. Memo gets its 12-byte inline header added. With no text
                    // values, big stays -1 and the message names no column.
                    if (const QString* s = std::get_if<QString>(&norm[ci])) {
                        qsizetype sz = encodeText(*s).size();
                        if (t.columns[ci].type == ColumnType::Memo) sz += 12;
                        if (sz > bigSize) {
                            bigSize = sz;
                            big = ci;
                        }
                    }
                }
                const QString colName = big >= 0 ? t.columns[big].name : QString();
                const bool memo = big >= 0 && t.columns[big].type == ColumnType::Memo;
                return fail(ti, where(t.name, ri + 1, colName) +
                                    QStringLiteral("the row needs %1 bytes, more than the %2 a "
                                                   "row can hold%3 (this column holds %4 bytes)")
                                        .arg(row.size())
                                        .arg(kMaxRowBytes)
                                        .arg(memo ? QStringLiteral("; the memo is too long to "
                                                                   "store inline")
                                                  : QString())
                                        .arg(bigSize));
            }
            p.rows.append(std::move(row));
        }
        pack(p);
        // All of a table's data pages must fit in one inline usage-map row, one bit per page.
        if ((p.pages.size() + 7) / 8 > kMaxMapBitmap)
            return fail(ti, where(t.name, 0, QString()) +
                                QStringLiteral("%1 rows need %2 data pages, more than the %3 "
                                               "supported")
                                    .arg(t.rows.size())
                                    .arg(p.pages.size())
                                    .arg(kMaxMapBitmap * 8));
    }

    // ---- page plan: 0 header, 1 map holder, 2 catalog tdef, user tdefs, more map holders,
    //      catalog data pages, user data pages
    QList<Column> catCols = catalogColumns();
    QList<QByteArray> userDefs;
    QList<quint32> tdefPage;
    // Pages 0 to 2 are fixed. User definitions start at 3 and take consecutive pages, each as many
    // as tdefPageCount gives.
    qint64 next = 3;
    for (int ti = 0; ti < ntables; ++ti) {
        // This is used only to count pages. Row count and map pointers do not change the
        // definition's length, so the later real definition takes the same number of pages.
        QByteArray d = tableDefinition(tables[ti].columns, 0, false, 0, 0);
        tdefPage.append(quint32(next));
        next += tdefPageCount(int(d.size()));
        if (next > kMaxPages)
            return fail(-1, QStringLiteral("too many tables for the supported layout"));
    }

    // catalog rows
    PackedTable cat;
    {
        const Layout l = layoutOf(catCols);
        auto catRow = [&](quint32 id, const QString& name, quint32 flags) {
            // encodeRow is called directly, so values must be given in normalized form. Id and
            // Flags go through qint32 so the 32 bits are kept: kSystemFlag becomes INT32_MIN. Type
            // is 1 and LvProp is NULL.
            QList<Value> v = {qint64(qint32(id)), qint64(kCatalogParent), name,
                              qint64(1),          qint64(qint32(flags)),  std::monostate{}};
            return encodeRow(catCols, l, v);
        };
        // The catalog lists itself first, with Id 2, its definition page.
        cat.rows.append(catRow(2, QStringLiteral("MSysObjects"), kSystemFlag));
        for (int ti = 0; ti < ntables; ++ti)
            cat.rows.append(catRow(tdefPage[ti], tables[ti].name, 0));
        pack(cat);
    }

    // usage-map rows: 0 global, 1 empty (free-space map of every table), 2 catalog, 3.. users
    auto bitmapBytes = [](qsizetype pages) {
        // A bitmap takes at least 64 bytes: 100 pages need 13 and get 64, while 1000 pages need
        // 125.
        return int(qMax<qsizetype>(kMinMapBitmap, (pages + 7) / 8));
    };
    // Map rows 0 and 1 describe no pages and take the minimum size. Row 2 is the catalog's, and
    // row 3 + ti is user table ti's.
    QList<int> mapRowSize = {5 + kMinMapBitmap, 5 + kMinMapBitmap,
                             5 + bitmapBytes(cat.pages.size())};
    for (const PackedTable& p : packed)
        mapRowSize.append(5 + bitmapBytes(p.pages.size()));
    // pack map rows into holder pages
    QList<QList<int>> holderRows;
    {
        QList<int> cur;
        int used = 0;
        for (int i = 0; i < mapRowSize.size(); ++i) {
            const int need = mapRowSize[i] + 2;
            // Uses the same packing rule as pack(). There are always at least three map rows, so
            // cur is never empty at the end.
            if (!cur.isEmpty() && (used + need > kDataSpace || cur.size() >= kMaxRowsPerPage)) {
                holderRows.append(cur);
                cur.clear();
                used = 0;
            }
            cur.append(i);
            used += need;
        }
        holderRows.append(cur);
    }
    // The first holder is always page 1. Any more holders take pages after the last user
    // definition.
    QList<quint32> holderPage = {1};
    for (int h = 1; h < holderRows.size(); ++h)
        holderPage.append(quint32(next++));
    QList<quint32> mapPgRow(mapRowSize.size());
    for (int h = 0; h < holderRows.size(); ++h)
        for (int k = 0; k < holderRows[h].size(); ++k)
            mapPgRow[holderRows[h][k]] = (holderPage[h] << 8) | quint32(k);

    // Catalog data pages come first, then each user table's data pages in table order. This order
    // must match the emit order below.
    const quint32 catFirstData = quint32(next);
    next += cat.pages.size();
    QList<quint32> firstData;
    for (const PackedTable& p : packed) {
        firstData.append(quint32(next));
        next += p.pages.size();
    }
    // Checked only after all pages are planned, since holder and data pages also advance next.
    if (next > kMaxPages)
        return fail(-1, QStringLiteral("the database would need %1 pages, more than the %2 "
                                       "supported")
                            .arg(next)
                            .arg(kMaxPages));

    // ---- assemble
    QByteArray out;
    out.reserve(qsizetype(next) * kPageSize);
    out += headerPage();

    auto mapRow = [&](int index, quint32 start, qsizetype npages) {
        QByteArray r(mapRowSize[index], '\0');
        put8(r, 0, 0x00);
        // The bitmap sets bit k for page start + k. A table without data pages gets start 0 and an
        // empty bitmap.
        put32(r, 1, npages > 0 ? start : 0);
        for (qsizetype k = 0; k < npages; ++k)
            r[5 + int(k / 8)] = char(quint8(r[5 + int(k / 8)]) | (1u << (k % 8)));
        return r;
    };
    QList<QByteArray> mapRows = {mapRow(0, 0, 0), mapRow(1, 0, 0),
                                 mapRow(2, catFirstData, cat.pages.size())};
    for (int ti = 0; ti < ntables; ++ti)
        mapRows.append(mapRow(3 + ti, firstData[ti], packed[ti].pages.size()));
    auto holder = [&](int h) {
        QList<QByteArray> rows;
        for (int i : holderRows[h])
            rows.append(mapRows[i]);
        // Holder pages are data pages whose rows are map rows. Their owner is 0.
        return dataPage(0, rows);
    };
    // Every table uses map row 1, which is empty, as its free-space map.
    const quint32 emptyMap = mapPgRow[1];

    // Pages are appended in the planned order, so each page's position in out equals its planned
    // page number.
    out += holder(0); // page 1
    {
        QByteArray d =
            tableDefinition(catCols, quint32(cat.rows.size()), true, mapPgRow[2], emptyMap);
        // The LvProp entry starts at 63 + 5 × 25 = 188. Its type code byte is set to 0x0B after
        // the Memo layout has been used for the row encoding and the memo map entry.
        put8(d, 63 + 5 * 25, 0x0B); // LvProp is OLE: always NULL
        // An OLE column is not a Memo in the per-LVAL list either; keep the entry (Access has it).
        const QList<QByteArray> pages = tdefPages(d, 2);
        // The catalog definition has six columns with short names, so it fits on page 2 alone.
        Q_ASSERT(pages.size() == 1);
        out += pages[0]; // page 2
    }
    for (int ti = 0; ti < ntables; ++ti) {
        // This time the real row count and map pointers are filled in. The page count equals the
        // one planned above.
        const QByteArray d = tableDefinition(tables[ti].columns, quint32(tables[ti].rows.size()),
                                             false, mapPgRow[3 + ti], emptyMap);
        for (const QByteArray& p : tdefPages(d, tdefPage[ti]))
            out += p;
    }
    for (int h = 1; h < holderRows.size(); ++h)
        out += holder(h);
    auto emitData = [&](const PackedTable& p, quint32 owner) {
        for (const QList<int>& page : p.pages) {
            QList<QByteArray> rows;
            rows.reserve(page.size());
            for (int i : page)
                rows.append(p.rows[i]);
            out += dataPage(owner, rows);
        }
    };
    // Catalog data pages are owned by page 2. User data pages are owned by the first page of each
    // table's definition.
    emitData(cat, 2);
    for (int ti = 0; ti < ntables; ++ti)
        emitData(packed[ti], tdefPage[ti]);
    // Every page is kPageSize bytes, so the image size must equal the planned page count times the
    // page size.
    Q_ASSERT(out.size() == qsizetype(next) * kPageSize);
    return out;
}

bool writeDatabase(const QString& path, const QList<Table>& tables, QString* error) {
    // Any validation or layout error is left in error as buildDatabase wrote it, and nothing is
    // written to disk.
    const auto image = buildDatabase(tables, error);
    if (!image) return false;
    // QSaveFile writes to a temporary file and replaces path only on commit. A failed or short
    // write leaves an existing file unchanged.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    // A short write counts as a failure just like a failed commit.
    if (f.write(*image) != image->size() || !f.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

} // namespace jet
