#pragma once

#include <QList>
#include <QString>
#include <array>

// What the window, parameter and slate senders and Send Setup read of the main window's
// editors, gathered into one plain value at the moment of sending. Field names are the
// controls' names. Check box values are 0, 1 or 2 (greyed); only 1 counts as set.
// The character windows and parameters themselves are qm::state()'s CharWindows and
// ParameterList; the device's identity is the link's own (DeviceLink::DeviceIdentity).

namespace qm {

// The row of one character window: its check boxes and the visibility flags the senders
// test (the controls' own flags, whatever page is open).
struct WindowRowState {
    int chField = 0;
    int chSym = 0;
    int chDblSize = 0;
    int chSlate = 0;
    int chOnOff = 0;
    bool chSlateVisible = true;
    bool lNameVisible = true;
};

struct SetupConfiguration {
    QString comVS; // the configuration's video standard

    int oVITC = -1; // the selected option button, 0 to 2 (1 to 3 VITC lines); -1 none
    std::array<QString, 5> comTB;
    std::array<QString, 5> ComUB;
    int chVITC = 0;
    int chEnable = 0;
    int chDups = 0;
    qint32 UpDown1 = 0;              // white flag line
    std::array<qint32, 8> upVitc1{}; // 1 to 3 the VITC lines, 5 to 7 their duplicates

    // 0 aspect ratio, 1 slate mode, 2 character style, 3 character size, 4 SDI program out.
    std::array<QString, 5> ComWin;
    // Processing mode, horizontal filter, vertical filter.
    std::array<QString, 3> ComDownConv;
    qint32 UDDur = 0; // slate duration in frames
    int chPrev = 0;   // slate "Preview"

    bool mnuCharOn = false;
    bool mnuCharOff = false;
    QString tWinMess; // the text window's message

    QList<WindowRowState> windowRows; // row i is CharWindows[i]

    static bool isSet(int boxValue) { return boxValue == 1; }
    // Row `index`, or a row with every box clear and hidden when there is none.
    WindowRowState row(int index) const {
        if (index >= 0 && index < windowRows.size()) return windowRows[index];
        return WindowRowState{0, 0, 0, 0, 0, false, false};
    }
};

} // namespace qm
