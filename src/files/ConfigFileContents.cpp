/*
 * Turns one stored window entry into the list entry it becomes: each saved switch byte is true
 * when not 0, and both saved positions are narrowed to qint16.
 */
#include "files/ConfigFileContents.h"

namespace qm {

WindowRecord windowRecordFrom(const WindowEntry& entry) {
    // Fields not set below keep the defaults of WindowRecord.
    WindowRecord record;
    record.Name = entry.WindowName;
    record.DefaultSlateOnOff = entry.DefaultSlateOnOff != 0;
    record.DefaultOnOff = entry.DefaultOnOff != 0;
    record.DefaultFieldOnOff = entry.DefaultFieldOnOff != 0;
    record.DefaultSymbolOnOff = entry.DefaultSymbolOnOff != 0;
    record.DoubleHeight = entry.DoubleHeight != 0;
    record.DefaultVertPosn = qint16(entry.DefaultVertPosn);
    record.DefaultHorPosn = qint16(entry.DefaultHorPosn);
    return record;
}

} // namespace qm
