/*
 * Turns a stored cell, an empty value, a boolean, a 64-bit integer, a double or a text, into a
 * field. Every numeric conversion goes through `asNumber`, which fails on a missing column, an
 * empty value, text that is not wholly a number and any non-finite value. `toText` formats numbers
 * and booleans itself, and `leadingNumber` reads a number from the start of a text on its own,
 * outside the cell path.
 */
#include "CellConversion.h"

#include <cmath>

namespace qm {

namespace {

// Surrounding whitespace is allowed, but the whole of the rest must parse, so "12 apples" fails; a
// non-finite result is rejected as well.
bool numericText(const QString& text, double& out) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool asNumber(const Cell& cell, double& out) {
    if (cell.columnMissing) return false;
    return std::visit(
        [&out](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, bool>)
                return out = v ? -1.0 : 0.0, true;
            else if constexpr (std::is_same_v<T, qint64>)
                return out = double(v), true;
            else if constexpr (std::is_same_v<T, double>)
                return out = v, std::isfinite(v);
            else
                return numericText(v, out);
        },
        cell.value);
}

} // namespace

bool toInteger(const Cell& cell, qint16& field) {
    double v = 0;
    if (!asNumber(cell, v)) return false;
    // Rounding happens before the range check: 2.5 becomes 2 and 3.5 becomes 4; 32767.4 becomes
    // 32767 and is accepted, while 32767.5 rounds to 32768 and is rejected.
    const double rounded = std::nearbyint(v); // the default rounding mode sends halves to even
    if (rounded < -32768.0 || rounded > 32767.0) return false;
    field = static_cast<qint16>(rounded);
    return true;
}

bool toBoolean(const Cell& cell, bool& field) {
    // "True" or "False", in any case and with surrounding whitespace, is tested first; other text
    // goes the numeric way, so "0" gives false, "2" true and "yes" fails.
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        const QString t = text->trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return field = true, true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return field = false, true;
    }
    double v = 0;
    if (!asNumber(cell, v)) return false;
    field = v != 0.0;
    return true;
}

bool toText(const Cell& cell, QString& field) {
    if (cell.columnMissing) return false;
    return std::visit(
        [&field](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, bool>)
                return field = v ? QStringLiteral("True") : QStringLiteral("False"), true;
            else if constexpr (std::is_same_v<T, qint64>)
                return field = QString::number(v), true;
            else if constexpr (std::is_same_v<T, double>)
                return field = QString::number(v, 'g', 15), true;
            else
                return field = v, true;
        },
        cell.value);
}

bool toDouble(const Cell& cell, double& field) {
    double v = 0;
    if (!asNumber(cell, v)) return false;
    field = v;
    return true;
}

// Only ASCII digits count, and the blanks skipped are space, tab, LF and CR. Worked cases: "
// -12.5e3x" gives -12500, "1e" gives 1 because an exponent needs a digit, "+.5" gives 0.5, and "-"
// or "." alone gives 0.
double leadingNumber(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i, ++digits;
    }
    // Digits on either side of the point count, so ".5" is a number but a lone sign or point is
    // not.
    if (digits == 0) return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        if (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            while (j < n && text[j].isDigit() && text[j].unicode() < 128)
                ++j;
            i = j;
        }
    }
    return text.mid(start, i - start).toDouble();
}

} // namespace qm
