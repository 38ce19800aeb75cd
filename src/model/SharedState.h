#pragma once

#include "Records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// The program's shared state: reference lists, the configuration's two editable lists,
// the link's working buffers and flags, and a few names, paths and folders. One thread
// reads and writes them (handlers may run inside another handler's wait), so there are
// no locks and no accessors: every procedure uses them directly.
//
// Everything starts zeroed; the main window's load gives most of them their first value.

namespace qm {

struct SharedState {
    // Reference lists, filled once by the loaders.
    QList<OperatingModeRecord> OperatingModes;
    QList<VideoStandardRecord> VideoStandards;
    QList<CharMaxPositionRecord> CharMaxPositions;
    QList<CharStyleRecord> CharStyles;
    QList<SlateModeRecord> SlateModes;
    QList<DownConverterModeRecord> DownConverterModes;
    QList<CharSizeRecord> CharSizes;
    QList<HelpMessageRecord> HelpMessages;
    QList<CodeSourceRecord> CodeSources;
    QList<TimeCodeAssignmentRecord> TimeCodeAssignments;
    QList<ProcessModeRecord> ProcessModes;
    QList<DownConverterFilterRecord> DownConverterFilters;
    QList<SdiOutputRecord> SdiOutputs;

    // The configuration's editable lists.
    QList<WindowRecord> CharWindows;
    QList<ParameterRecord> ParameterList;

    // Names, paths and configuration state.
    QString OperatingModeName;
    QString DatabasePath;
    QString AppFolder; // ends in the platform's separator
    QString ConfigFileName;
    bool IsSaved = false;
    QString CurrentHardwareType;
    QString ParDisType;
    qint16 MaxPositionIndex = 0;
    qint16 LastParameterRow = 0;
    bool WasCharOn = false;
    QString OpenFolder;
    QString SaveFolder;

    // Device link state.
    QList<quint8> CommandBytes;
    QByteArray FrameBuffer;
    bool IsSendBlocked = false;
    int VideoStatus = 0; // 0: no reply since the last query
    QString DeviceVideoStandard;
    QString FirmwareVersion;
    bool IsAwaitingFirmware = false;
    std::array<bool, 17> PortAvailable{}; // indexes 1 to 16; 0 unused
    qint16 PortNumber = 0;

    // Main window state.
    quint8 LastStandardIndex = 0;
    std::array<quint8, 5> LastTimeBitsIndex{};
    std::array<quint8, 5> LastUserBitsIndex{};
    bool IsPollAllowed = false;
    bool IsVitcUpdating = false;
    int AnimationStep = 0;
};

// The one instance of the run.
SharedState& state();

// Back to the zeroed start state (tests start every case from here).
void resetState();

// Sets AppFolder (with exactly one trailing separator) and DatabasePath from a folder.
void setApplicationFolder(const QString& folder);

inline const QString DatabaseFileName = QStringLiteral("nerlsys.mdb");

} // namespace qm
