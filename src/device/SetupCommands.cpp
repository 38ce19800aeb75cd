/*
 * Builds the device's command bytes and codes from editor values without touching the link: window
 * rows, attribute and character-count bytes, codes looked up by a list's selected text in
 * state()'s tables, the text window's message upper-cased and encoded as Windows-1252, and the
 * VITC line command. Values bound for a one-byte field keep only their low 8 bits.
 */
#include "SetupCommands.h"

#include "model/SharedState.h"
#include "text/Windows1252.h"

#include <cstdlib>

namespace qm {

int WindowRowOf(int top, const QString& charSizeText) {
    int divisor = 1;
    int cap = 37;
    if (charSizeText == QLatin1String("Large (32 lines/field)")) {
        divisor = 4;
        cap = 8;
    } else if (charSizeText == QLatin1String("Small (16 lines/field)")) {
        divisor = 2;
        cap = 18;
    }
    // Top 70 gives 17 and then the cap 8 for Large, 35 and then 18 for Small, and 37 for any other
    // text; a negative top stays negative.
    const int row = top / divisor; // remainder dropped; no lower bound
    return row > cap ? cap : row;
}

// The attribute byte is `highlight` plus one bit per set box, and the count grows by the field and
// symbol lengths. Example: Length 10, FieldLength 5, field and on-off set, highlight 0 gives
// attributes 0x42 and count 15.
CommandList WindowCommandOf(const WindowRecord& record, const WindowRowState& row,
                            const QString& charSizeText, quint8 highlight,
                            bool slateOnlyWhenShown) {
    const auto set = SetupConfiguration::isSet;
    int attributes = highlight;
    int count = record.Length;
    if (set(row.chField)) {
        attributes += 0x02;
        count += record.FieldLength;
    }
    if (set(row.chSym)) {
        attributes += 0x04;
        count += record.SymbolLength;
    }
    if (set(row.chDblSize)) attributes += 0x10;
    // With `slateOnlyWhenShown`, a checked but hidden slate box adds no bit.
    if (set(row.chSlate) && (!slateOnlyWhenShown || row.chSlateVisible)) attributes += 0x20;
    if (set(row.chOnOff)) attributes += 0x40;
    // Values beyond a byte go out by their low 8 bits, as the frame writer takes them.
    return SetWindowCommand(quint8(record.Number & 0xFF), quint8(attributes & 0xFF),
                            quint8(WindowRowOf(record.Top, charSizeText) & 0xFF),
                            quint8(record.Left & 0xFF), quint8(count & 0xFF));
}

quint8 SourceCodeOf(const QString& text) {
    // Code Sources take their code from GenNumber, not Code.
    return LastCodeOf(state().CodeSources, text, &CodeSourceRecord::GenNumber);
}
quint8 CharStyleCodeOf(const QString& text) {
    return LastCodeOf(state().CharStyles, text, &CharStyleRecord::Code);
}
quint8 CharSizeCodeOf(const QString& text) {
    return LastCodeOf(state().CharSizes, text, &CharSizeRecord::Code);
}
quint8 SlateModeCodeOf(const QString& text) {
    return LastCodeOf(state().SlateModes, text, &SlateModeRecord::Code);
}
quint8 SdiOutputCodeOf(const QString& text) {
    return FirstCodeOf(state().SdiOutputs, text, &SdiOutputRecord::Code);
}
quint8 AspectCodeOf(const QString& text) {
    return LastCodeOf(state().DownConverterModes, text, &DownConverterModeRecord::Code);
}
quint8 ProcessModeCodeOf(const QString& text) {
    return FirstCodeOf(state().ProcessModes, text, &ProcessModeRecord::Code);
}
quint8 FilterCodeOf(const QString& text) {
    return LastCodeOf(state().DownConverterFilters, text, &DownConverterFilterRecord::Code);
}

QString WindowMessageOf(const QString& text) {
    QString upper;
    upper.reserve(text.size());
    for (const QChar c : text) {
        const QChar u = c.toUpper();
        // The upper case is kept only when it encodes. The cut to 32 comes after upper-casing.
        upper += encodeWindows1252(QStringView(&u, 1)) ? u : c;
    }
    return upper.left(32);
}

QByteArray AnsiBytesOf(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto code = encodeWindows1252(QStringView(&c, 1));
        // Characters are encoded one at a time, and the result has no length limit.
        bytes += code ? *code : QByteArray(1, '?');
    }
    return bytes;
}

CommandList VitcLinesCommandOf(const std::array<qint32, 8>& upVitc1, int chDups) {
    // Example: -300 gives abs 300 and then 300 & 0xFF = 44. The duplicate of line n is element
    // n+4.
    const auto line = [&](int n) { return quint8(std::abs(upVitc1[n]) & 0xFF); };
    const bool dups = SetupConfiguration::isSet(chDups);
    const auto duplicate = [&](int n) { return dups ? line(n + 4) : quint8(0); };
    return SetVitcLinesCommand(line(1), duplicate(1), line(2), duplicate(2), line(3), duplicate(3));
}

QString WithNumber(const QString& text, int value) {
    // ("VITC Enable error", 5) gives "VITC Enable error 5"; with -3 it gives "VITC Enable
    // error-3".
    return text + (value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value));
}

} // namespace qm
