/*
 * Reads decimal numbers from the start of texts, skipping only spaces and tabs before them, and
 * rounds and formats numbers for the settings store. Val, LeadingNumber and IsNumeric share one
 * scanner that measures how long the number is.
 */
#include "NumberText.h"

#include <cmath>

namespace qm {

namespace {

// Length of the decimal number at `from` (0 when none).
qsizetype numberLength(const QString& t, qsizetype from) {
    qsizetype i = from;
    const auto digitAt = [&](qsizetype k) { return k < t.size() && t[k].isDigit(); };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i))
        ++i, ++digits;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (digitAt(i))
            ++i, ++digits;
    }
    // A sign or a point with no digit is no number: "+" and "-." give 0, while "-.5" gives 3.
    if (digits == 0) return 0;
    // An exponent counts only when a digit follows it, so in "12e+" the scan stops after the 2.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < t.size() && (t[e] == u'+' || t[e] == u'-')) ++e;
        if (digitAt(e)) {
            while (digitAt(e))
                ++e;
            i = e;
        }
    }
    return i - from;
}

qsizetype skipBlanks(const QString& t, qsizetype i) {
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    return i;
}

} // namespace

double Val(const QString& text) {
    return LeadingNumber(text).value_or(0.0);
}

std::optional<double> LeadingNumber(const QString& text) {
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, start);
    if (length == 0) return std::nullopt;
    return text.mid(start, length).toDouble();
}

bool IsNumeric(const QString& text) {
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, start);
    return length > 0 && skipBlanks(text, start + length) == text.size();
}

qint64 RoundHalfEven(double value) {
    // Under the default rounding mode (to nearest, ties to even), 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}

QString SingleText(double value) {
    return QString::number(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

} // namespace qm
