#pragma once

#include "Commands.h"
#include "SetupConfiguration.h"
#include "model/Records.h"

#include <QString>
#include <array>

// The command bytes that the window, parameter and slate senders and Send Setup build from
// the editors' values: pure functions, no link.

namespace qm {

inline constexpr quint8 HighlightBit = 0x80;

// `WindowRow`: "Top" divided by the character size's row divisor, capped.
// "Large (32 lines/field)" 4 and 8, "Small (16 lines/field)" 2 and 18, any other text 1 and 37.
int WindowRowOf(int top, const QString& charSizeText);

// `SetWindowCommand` for window `record` and its row: `highlight` (0 or 0x80) plus the
// attribute bits of the row's set boxes, the row, the column and the character count. With
// `slateOnlyWhenShown` a checked slate box counts only when it is visible (Send Setup).
CommandList WindowCommandOf(const WindowRecord& record, const WindowRowState& row,
                            const QString& charSizeText, quint8 highlight,
                            bool slateOnlyWhenShown = false);

// Code lookups by a list's selected text (exact, case-sensitive; 0 when no row matches).
// Most tables let the last matching row win; "SDI Program Output" and "Down Converter
// Process Modes" the first.
template <typename Rows, typename Field>
quint8 LastCodeOf(const Rows& rows, const QString& text, Field field) {
    int code = 0;
    for (const auto& r : rows)
        if (r.Description == text) code = r.*field;
    return quint8(code & 0xFF);
}
template <typename Rows, typename Field>
quint8 FirstCodeOf(const Rows& rows, const QString& text, Field field) {
    for (const auto& r : rows)
        if (r.Description == text) return quint8(int(r.*field) & 0xFF);
    return 0;
}

quint8 SourceCodeOf(const QString& text); // "Code Sources", "Gen Number"
quint8 CharStyleCodeOf(const QString& text);
quint8 CharSizeCodeOf(const QString& text);
quint8 SlateModeCodeOf(const QString& text);
quint8 SdiOutputCodeOf(const QString& text);
quint8 AspectCodeOf(const QString& text);
quint8 ProcessModeCodeOf(const QString& text);
quint8 FilterCodeOf(const QString& text);

// The text window's message as Send Setup sends it: upper-cased, at most 32 characters.
// A character whose upper case has no "ANSI" (Windows-1252) code keeps its own case.
QString WindowMessageOf(const QString& text);
// Its "ANSI" bytes; a character without a code goes out as '?'.
QByteArray AnsiBytesOf(const QString& text);

// `SetVitcLinesCommand` from the six VITC line spin controls (elements 1 to 3 the lines, 5 to 7
// their duplicates) as absolute values; the duplicates go out as 0 unless "Encode Duplicate
// VITC Lines" (`chDups`) is set.
CommandList VitcLinesCommandOf(const std::array<qint32, 8>& upVitc1, int chDups);

// A failure text followed by a number, the number with one leading blank unless negative.
QString WithNumber(const QString& text, int value);

} // namespace qm
