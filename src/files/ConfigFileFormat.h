#pragma once

#include <QByteArrayView>
#include <QString>

// The fixed parts of the ".qmk" layout and the texts the operator sees about a file.

namespace qm::configfile {

inline constexpr char HeaderBytes[] = {'Q', 'M', 'K', 0, 0, 1};
inline constexpr QByteArrayView FileHeader(HeaderBytes, sizeof HeaderBytes);

// Items of the identification block, each opened by its tag byte.
inline constexpr quint8 ModelListTag = 0x01;
inline constexpr quint8 ProgramTitleTag = 0x02;
inline constexpr quint8 ProgramVersionTag = 0x03;
inline constexpr quint8 SkippedItemTag = 0xFF; // read past, never written

inline constexpr quint8 WrittenBlockVersion = 2;

// Smallest encodings, for checking a count against the bytes left before reading it.
inline constexpr qint64 FileStringMinSize = 4;
inline constexpr qint64 WindowEntryMinSize(int blockVersion) {
    return FileStringMinSize + (blockVersion >= 2 ? 7 : 6);
}
inline constexpr qint64 ParameterEntryMinSize = 1 + 1 + FileStringMinSize + 4;

// The device tells windows apart by a one-byte number, so a configuration holds at most this
// many; a longer window list is no configuration the device could take.
inline constexpr quint32 MaxWindowCount = 256;

// The device numbers its parameters by class and number, 0 to 39 each (the range the Add New
// Parameter dialog takes): 1600 of them. A file may hold more entries than that (an entry
// twice, a class or number the device does not use), so the bound leaves ample room; a longer
// list is no configuration for the device. It also keeps the parameter grid, whose rows are
// numbered with 16-bit integers, far from its end once an open appends the system parameters
// a file lacks: a file of 33000 entries overflowed it halfway through that merge.
inline constexpr quint32 MaxParameterCount = 4096;

// The largest file a configuration is written as: the writer refuses a larger one, and File >
// Open refuses a larger file as damaged before it reads a byte of it (a recording picked by
// mistake must not be read whole into memory). The program's files hold a few kilobytes; the
// longest lists with descriptions of a few hundred characters stay far below this.
inline constexpr qint64 MaxConfigFileSize = qint64(64) << 20;

inline const QString HeaderCorruptMessage =
    QStringLiteral("Data Process Error, file header corrupt or unreadable");
inline const QString MayBeCorruptMessage =
    QStringLiteral("Data Process Error, file may be corrupt");
inline const QString NoModelMessage =
    QStringLiteral("No 7380 Configuration found in file, using Default.");

// A file that ends inside its parameter list is reported as the run-time error of reading
// past the end of the file's buffer: its number, four blanks and its description.
inline constexpr int ReadPastEndErrorNumber = 9;
inline const QString ReadPastEndErrorDescription = QStringLiteral("Subscript out of range");
inline const QString ParameterListErrorMessage =
    QString::number(ReadPastEndErrorNumber) + QStringLiteral("    ") + ReadPastEndErrorDescription;

inline const QString SaveFailedMessage = QStringLiteral("Error during save, save aborted!");
// The new file replaced the old one, but the disk did not confirm its folder.
inline const QString SaveNotConfirmedMessage =
    QStringLiteral("The file was written, but the disk did not confirm it: after a power cut it "
                   "may be lost or hold its earlier contents. Save again to try once more.");
inline const QString CannotOpenMessage =
    QStringLiteral("Default folder could not found.  Please browse to the .qmk file location");
inline const QString ImportErrorMessage = QStringLiteral("Import Error");

} // namespace qm::configfile
