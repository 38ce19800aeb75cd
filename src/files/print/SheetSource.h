#pragma once

#include <QList>
#include <QString>
#include <array>

// What the printed sheet copies from the main window, gathered as the window shows it at
// that moment: the selected text of each list, the state of each check box, the text of
// each number box, which window rows are shown, the model of the device the link identified
// and the parameter grid's texts. A plain value, so the sheet is filled and tested without
// widgets.

namespace qm {

struct SheetSource {
    QString title; // the main window's caption

    // Time-bits and user-bits source lists `comTB` and `ComUB`, elements 0 to 4.
    std::array<QString, 5> timeBits;
    std::array<QString, 5> userBits;
    // The number boxes `tLineNumber` 0 to 7 (white flag, VITC lines, slate duration,
    // duplicate lines).
    std::array<QString, 8> lineNumbers;
    // Check box values (0 clear, 1 set, 2 greyed).
    int chEnable = 0;
    int chVITC = 0;
    int chDups = 0;
    int chSync = 0;
    int chPrev = 0;
    std::array<bool, 3> vitcLines{};   // the options `oVITC` 0 to 2 ("1", "2", "3")
    QString videoStandard;             // `comVS`
    int serialPort = 1;                // the serial control's port number
    std::array<bool, 4> portChecked{}; // check marks of `mnuCom1` to `mnuCom4`
    // `ComWin` 0 to 4: aspect ratio, slate mode, style, size, SDI program output.
    std::array<QString, 5> windowLists;
    QString windowMessage;                // `tWinMess`
    QString identity;                     // the model the last identification named; empty: none
    std::array<QString, 3> downConverter; // `ComDownConv` 0 to 2

    // One row per character window (`CharWindows`), element n of the row arrays.
    struct WindowRow {
        bool shown = false; // the row's name label is shown in the operating mode
        QString name;
        int slate = 0;
        int onOff = 0;
        int field = 0;
        int symbol = 0;
        int doubleHeight = 0;
        QString vertical;
        QString horizontal;
    };
    QList<WindowRow> windows;

    // One entry per `ParameterList` element, with the text its grid row shows.
    struct Parameter {
        qint16 parameterClass = 0;
        qint16 parameter = 0;
        QString description;
        QString valueText;
    };
    QList<Parameter> parameters;
    QString valueCaption = QStringLiteral("Value (Dec)"); // `bValue`'s caption
};

} // namespace qm
