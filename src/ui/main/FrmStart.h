#pragma once

#include "ProgramMode.h"
#include "device/Commands.h"
#include "device/DeviceLink.h"
#include "device/LinkHost.h"
#include "device/SetupHost.h"
#include "pages/DownConverterPage.h"
#include "pages/InputsPage.h"
#include "pages/OptionsPage.h"
#include "pages/OutputsPage.h"
#include "pages/ParametersPage.h"
#include "pages/WindowsPage.h"
#include "platform/HandlerGuard.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/FormTimer.h"
#include "ui/controls/Frame.h"
#include "ui/controls/Label.h"
#include "ui/controls/LineControl.h"
#include "ui/controls/MenuEntry.h"
#include "ui/controls/OptionGroup.h"
#include "ui/controls/StatusPanels.h"
#include "ui/controls/ToolBand.h"
#include "ui/controls/Twips.h"
#include "ui/controls/UpDown.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <array>
#include <functional>
#include <utility>

// The main window `frmStart`: its pages, each a struct of its editors and row arrays (pages/,
// where each page is also built and its handlers live), the menus, the tool band with the
// link panel, the byte monitor, the status bar and the timers, under the names the handlers
// use. Its other procedures live in the files of this folder, one concern each (start-up and
// shut-down, settings, port menu, status-bar clearing, page selection, layout and focus, link
// panel). The controls are public: the views take the window as a parameter and reach them by
// page and name, e.g. `f.outputs.chVITC`.

namespace qm {

// The box of a device that stopped answering in interactive mode (the poll's, an editor's).
inline const QString& CommErrorMessage = LinkText::CommError;

class DisplayRefresh;

// The file dialog control `CD1`: its FileName carries the current configuration file's
// full path between the file commands, the reader and the close request.
struct CommonDialog {
    QString FileName;
    QString InitDir;
    QString Filter = QStringLiteral("Tarvix Quillomark File|*.qmk");
};

class FrmStart : public QMainWindow, public LinkHost, public SetupHost {
    Q_OBJECT
public:
    explicit FrmStart(QWidget* parent = nullptr);
    ~FrmStart() override;

    // ---- start-up and shut-down ------------------------------------------------------
    void Form_Load();
    void checkDatabase();
    void SetControls();
    void Form_QueryUnload();
    void Form_Unload() {}
    void Form_Terminate();

    // ---- settings store ----------------------------------------------------------------
    void SetFromReg();
    // False when the settings file could not be written.
    bool PutToReg();

    // ---- serial port menu and communication panel --------------------------------------
    void SetUpCom();
    void SetComMenu(int portNumber, bool entryChecked);
    void mnuCom1_Click() { mnuCom_Click(1); }
    void mnuCom2_Click() { mnuCom_Click(2); }
    void mnuCom3_Click() { mnuCom_Click(3); }
    void mnuCom4_Click() { mnuCom_Click(4); }
    void setCommD();
    void mnuCommD_Click() { setCommD(); }
    MenuEntry* mnuCom(int portNumber) const;

    // ---- status-bar clear timer ----------------------------------------------------------
    void SetTimer(int choice);
    void mnu10_Click() { SetTimer(1); }
    void mnu20_Click() { SetTimer(2); }
    void mnu30_Click() { SetTimer(3); }
    void mnu60_Click() { SetTimer(4); }
    void mnuNever_Click() { SetTimer(5); }
    void tClearStat_Timer();
    void restartClearPeriod();

    // ---- pages and panel scrolling -------------------------------------------------------
    void oView_Click(int index);
    void VScroll1_Change();
    void VScroll2_Change();
    Frame* pageFrame(int index) const;

    // ---- layout and focus ------------------------------------------------------------------
    void Form_Resize();
    void CoolBar1_HeightChanged(float newHeightTwips);
    void Form_GotFocus();
    void Form_LostFocus();
    void Form_Deactivate();
    // The window's size in twips (menu bar and status bar included, the window manager's
    // frame not) and the place of its frame's top left corner.
    double windowHeightTwips() const;
    double windowWidthTwips() const;
    double windowTopTwips() const;
    double windowLeftTwips() const;
    void setWindowHeightTwips(double h);
    void setWindowWidthTwips(double w);
    void setWindowTopTwips(double t);
    void setWindowLeftTwips(double l);

    // ---- link panel, status bar and the main window's side of the link ---------------
    DeviceLink link;
    LinkState& linkState() { return link.StatBar(); }
    QString panelText(int panel) const { return link.StatBar().panel(panel); }
    void setPanelText(int panel, const QString& text) { link.StatBar().setPanel(panel, text); }
    void bSConfig_Click();
    // File > Exit: the close request, which asks about unsaved changes.
    void mnuExit_Click() { close(); }
    // Draws what changed of the link state and the highlights now, not at the next
    // refresh.
    void refreshDisplay();

    // ---- interactive mode and its poll -------------------------------------------------
    // The program's mode (ProgramMode.h); the Mode menu's check marks only show it.
    const ProgramMode& mode() const { return mode_; }
    // For tests that have no device behind the line: the mode taken as given and shown by the
    // Mode menu's check marks; nothing is sent or started.
    void setModeForTesting(const ProgramMode& mode) {
        mode_ = mode;
        showModeMenus();
    }
    void mnuInter_Click();
    void mnuOff_Click();
    void InterTime_Timer();

    // ---- device option menus -------------------------------------------------------------
    void mnuAuto_Click();
    void mnuMan_Click();
    void mnuCharOn_Click();
    void mnuCharOff_Click();

    // ---- character-window hover highlight --------------------------------------------------
    // Row members: pointing at a row's control highlights its window; leaving a control puts
    // an edited window back to plain.
    void chOnOff_MouseMove(int index) { HighlightHoveredWindow(index); }
    void chSlate_MouseMove(int index) { HighlightHoveredWindow(index); }
    void chSym_MouseMove(int index) { HighlightHoveredWindow(index); }
    void chField_MouseMove(int index) { HighlightHoveredWindow(index); }
    void chDblSize_MouseMove(int index) { HighlightHoveredWindow(index); }
    void tHor_MouseMove(int index) { HighlightHoveredWindow(index); }
    void tVert_MouseMove(int index) { HighlightHoveredWindow(index); }
    void udHor_MouseMove(int index) { HighlightHoveredWindow(index); }
    void udVer_MouseMove(int index) { HighlightHoveredWindow(index); }
    void chOnOff_LostFocus(int index) { RestorePlainWindow(index); }
    void chSlate_LostFocus(int index) { RestorePlainWindow(index); }
    void chSym_LostFocus(int index) { RestorePlainWindow(index); }
    void chField_LostFocus(int index) { RestorePlainWindow(index); }
    void chDblSize_LostFocus(int index) { RestorePlainWindow(index); }
    void tHor_LostFocus(int index) { RestorePlainWindow(index); }
    void tVert_LostFocus(int index) { RestorePlainWindow(index); }
    void udHor_LostFocus(int index) { RestorePlainWindow(index); }
    void udVer_LostFocus(int index) { RestorePlainWindow(index); }
    void lName_MouseMove(int index);
    void Timer1_Timer();
    void pWinIn_MouseMove();
    void pWinOut_MouseMove() { SwitchOffHighlights(); }
    void fPosition_MouseMove();
    void lClass_MouseMove(int) {}
    // The column headers and the frames around the window list switch every highlight off.
    void SwitchOffHighlights();
    void HighlightHoveredWindow(int index);
    void RestorePlainWindow(int index);

    // ---- Help menu ---------------------------------------------------------------------------
    void mnuAbout_Click();

    // ---- File menu (FileMenu.cpp, FileProcedures.h) ---------------------------------------
    // New loads the database defaults, Open a file, Save writes back to the current file (a
    // shipped file goes to Save As), Save As asks for a name, Print prints the sheet. Each
    // suspends interactive mode around its work; after New and Open in interactive mode the
    // whole configuration is sent. `IsSaved` becomes true only when a file was written or
    // loaded (or New made a fresh configuration), New and Open marking it before their setup
    // so an edit made during the setup stays unsaved; a save the operator asked for before New
    // or Open that does not happen stops the command.
    void mnuNew_Click();
    void mnuOpen_Click();
    void newConfiguration();
    void nameNewConfiguration();
    void openConfiguration();
    void sendLoadedConfiguration();
    void mnuSav_Click();
    void mnuSave_Click();
    void mnuPrint_Click();
    void suspendInteractive();
    void resumeInteractive();
    // Every File command runs its work through here; typing still pending is applied first.
    void withInteractiveSuspended(const std::function<void(bool suspended)>& work);
    bool saveBeforeReplacing();
    // A number typed into a box without Enter (a parameter's value, a position, a line) is
    // applied as Enter applies it: it clears `IsSaved` and, in interactive mode, is sent like
    // any change. Every command that reads or replaces the whole configuration calls this
    // before it reads anything (the close and New and Open before they ask about unsaved
    // changes; Save, Save As, Print and Send Setup), so typing is never saved without, nor
    // dropped by, the command that follows it.
    void applyPendingTyping();

    // ---- parameter maintenance (ParameterMaintenance.h) -------------------------------------
    // The Options menu's "Add New Parameter ..." and "Remove Parameter ...": each shows its
    // dialog modally and returns when it closes.
    void mnuAddParameter_Click();
    void mnuRemoveParameter_Click();

    // ---- spin-control editors ----------------------------------------------------------------
    // `cSetControl`: the value handling the spin-control arrays share. `name` is "udVer",
    // "udHor", "udVal" or "upVitc1" (exact; any other does nothing), `Index` the element. It
    // shows the value in the number box beside the spin control and stores it: a window's
    // position into `CharWindows` (the vertical one as its absolute value), a parameter's
    // value into its own record in the display base `ParDisType`; for the VITC lines it runs
    // the line rules and, in interactive mode unless `IsSendBlocked`, sends the line numbers.
    void cSetControl(const QString& name, int Index);
    // The editors' acknowledgement wait, for any editor that sends one command: "Sent" in
    // panel 1, `command` written, then wait on `dPause` for "Ack In". When not acknowledged,
    // `failure` in an OK-only box without title (DeviceLink::ReportFailure). Nothing is
    // retried. True when acknowledged. Called from the work given to sendWhenFree, so the
    // answer judged is this command's own.
    bool SendEditorCommand(const CommandList& command, const QString& failure);
    // An editor's sending: now when the link is free, otherwise once the exchange in progress
    // has been judged. `send` tests its conditions (interactive mode, the send block) and
    // reads its values when it runs; a later send for the same `target` replaces one still
    // waiting.
    void sendWhenFree(const QString& target, std::function<void()> send);
    // Change handlers of the spin-control arrays: raised whenever the value changes, by the
    // operator or by code. They run `cSetControl`, send in interactive mode (the window, the
    // parameter unless of class 1 or 25; the VITC lines from `cSetControl`, once per change
    // thanks to `IsVitcUpdating`) and clear `IsSaved`.
    void udVer_Change(int index);
    void udHor_Change(int index);
    void udVal_Change(int index);
    void upVitc1_Change(int index);
    // The acknowledgement wait on `timer` (`dPause` or `TimerNew`). With `holdsSends` the
    // editors that test `IsSendBlocked` send nothing until the wait has ended, which leaves
    // the flag clear whatever the device answered meanwhile.
    bool SendEditorCommand(const CommandList& command, const QString& failure, LinkTimer& timer,
                           bool holdsSends);

    // ---- editors that send as they change (pages/*Handlers.cpp) ----------------------------
    // Each runs on every change of its control's value, by the operator or by code, and in
    // interactive mode sends its setting with the acknowledgement wait and its own failure
    // message. Which of them stay silent while `IsSendBlocked` is set, and which clear
    // `IsSaved`, is said beside each.
    //
    // Window rows (Windows page): interactive, `SendWindow`; the field and symbol boxes first
    // recompute the horizontal maximum; the on/off box (unless sends are blocked) also turns
    // the character inserter off and on. All clear `IsSaved`.
    void chDblSize_Click(int index);
    void chSlate_Click(int index);
    void chField_Click(int index);
    void chSym_Click(int index);
    void chOnOff_Click(int index);
    // The window option lists: 0 aspect ratio, 1 slate mode, 2 character style, 3 character
    // size (the inserter off, the size, every shown window, highlights cleared, the inserter
    // on; and the vertical step by size), 4 SDI program out (HD7380Q only). Clear `IsSaved`.
    void ComWin_Click(int index);
    // Slate "Preview": the slate sender; clears `IsSaved`.
    void chPrev_Click();
    // Slate duration and the text window message; both clear `IsSaved`.
    void UDDur_Change();
    void tWinMess_Change();
    // VITC output, white flag, duplicate lines and line synchronisation (Outputs page).
    void chVITC_Click();
    void chEnable_Click();
    void chDups_Click();
    void chSync_Click();
    void SetSyncLines();
    void SetDupsDisplay();
    void UpDown1_Change();
    // The number of VITC lines (tool band): frames, the sync box, and in interactive mode the
    // VITC mode and the line numbers. Clears `IsSaved`.
    void oVITC_Click(int index);
    // Time-bits and user-bits source lists: a choice is recorded and, in interactive mode,
    // sent (also while sends are blocked); typing puts the recorded choice back. Both clear
    // `IsSaved`.
    void comTB_Click(int index);
    void comTB_Change(int index);
    void comTB_KeyDown(int index, int keyCode, Qt::KeyboardModifiers shift);
    void ComUB_Click(int index);
    void ComUB_Change(int index);
    void ComUB_KeyDown(int index, int keyCode, Qt::KeyboardModifiers shift);
    // Down-converter control (HD7380Q only): the process mode and both filters together.
    // Clears `IsSaved`.
    void ComDownConv_Click(int index);

    // ---- parameter grid (pages/ParametersPage.h has the grid's entry points) ---------------
    void bClass_Click();
    void bDesc_Click();
    void bValue_Click();
    void SetParDisType();
    void ChangePara();

    // ---- video standard list ---------------------------------------------------------------
    void comVS_Click();
    void comVS_Change();
    void comVS_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // LinkHost: what the link reaches of the main window.
    void setChecks(const QString& mode) override;
    void enterInteractive();
    void stopPoll() override;
    void setModeMenuOffline() override;
    void mnuHD7380_Click() override;
    void mnuHD7380Q_Click() override;
    void showHD7380QFrames(bool shown) override;
    void setStandardSelectChecks(bool manual) override;

    // SetupHost: what the senders read and write of the main window.
    SetupConfiguration gatherSetup() override;
    bool isInteractive() const override;
    void setPollEnabled(bool enabled) override;
    void highlight(SetupControl control, int index, bool on) override;
    void setCharMenus(bool on, bool off) override;
    void setWindowMessage(const QString& text) override;
    // LinkHost: the device is lost; offline now, or when the file command ends.
    void deviceLost() override;

    // ---- menus ---------------------------------------------------------------------------
    MenuEntry* mnuNew = nullptr;
    MenuEntry* mnuOpen = nullptr;
    MenuEntry* mnuSav = nullptr;
    MenuEntry* mnuSave = nullptr;
    MenuEntry* mnuPrint = nullptr;
    MenuEntry* mnuExit = nullptr;
    MenuEntry* mnuInter = nullptr;
    MenuEntry* mnuOff = nullptr;
    MenuEntry* mnuCom1 = nullptr;
    MenuEntry* mnuCom2 = nullptr;
    MenuEntry* mnuCom3 = nullptr;
    MenuEntry* mnuCom4 = nullptr;
    MenuEntry* mnuCommD = nullptr;
    MenuEntry* mnuMan = nullptr;
    MenuEntry* mnuAuto = nullptr;
    MenuEntry* mnuCharOn = nullptr;
    MenuEntry* mnuCharOff = nullptr;
    MenuEntry* mnu10 = nullptr;
    MenuEntry* mnu20 = nullptr;
    MenuEntry* mnu30 = nullptr;
    MenuEntry* mnu60 = nullptr;
    MenuEntry* mnuNever = nullptr;
    MenuEntry* mnuAddParameter = nullptr;
    MenuEntry* mnuRemoveParameter = nullptr;
    MenuEntry* mnuHD7380 = nullptr;
    MenuEntry* mnuHD7380Q = nullptr;
    MenuEntry* mnuContents = nullptr;
    MenuEntry* mnuAbout = nullptr;

    // ---- tool band ---------------------------------------------------------------------------
    ToolBand* CoolBar1 = nullptr;
    Frame* fView = nullptr;
    OptionGroup* oView = nullptr; // 0 Inputs, 1 Outputs, 2 Windows, 3 Parameters, 4 Options,
                                  // 5 DownConverter
    Frame* fVITC = nullptr;
    OptionGroup* oVITC = nullptr; // "1", "2", "3" VITC lines
    Frame* fVideoStandard = nullptr;
    ComboList* comVS = nullptr;
    Frame* fControl = nullptr; // the link panel
    CommandButton* bOpen = nullptr;
    CommandButton* bClose = nullptr;
    CommandButton* bGetID = nullptr;
    CommandButton* bSend = nullptr;
    CommandButton* bBroad = nullptr;
    CommandButton* bSConfig = nullptr;
    Panel* pComBut = nullptr;        // link indicator
    std::array<QLabel*, 5> Image1{}; // activity animation
    std::array<QLabel*, 3> Image2{}; // video present, no video, offline (neutral)

    // ---- pages, each with its editors ------------------------------------------------------
    InputsPage inputs;
    OutputsPage outputs;
    WindowsPage windows;
    ParametersPage parameters;
    OptionsPage options;
    DownConverterPage downConverter;

    // Byte monitor and status bar.
    QPlainTextEdit* tInput = nullptr;
    StatusPanels* StatBar = nullptr;

    // Timers of the main window (the link's wait timers are `link`'s).
    FormTimer* InterTime = nullptr;
    FormTimer* tClearStat = nullptr;
    FormTimer* Timer1 = nullptr;

    CommonDialog CD1;
    // The configuration was opened from or saved to `CD1.FileName` in this run: only then does
    // Save write over a file that is there without asking.
    bool ownsConfigFile = false;

    // Creates the next window or parameter row (a hidden copy of row 0) with its events
    // connected, or removes rows from the top down to `n`. A parameter row's index is
    // returned.
    WindowRow& createWindowRow();
    void truncateWindowRows(int n) { windows.windowRows.truncate(n); }
    int createParameterRow();
    void truncateParameterRows(int n) { parameters.grid.truncate(n); }
    // Parameter row i is shown and shows entry i of `ParameterList` (its description).
    bool parameterRowShowsRecord(int i);

signals:
    // The window rows' events, for the handlers of the row editors (index = row).
    void windowRowCreated(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Connects an event to a handler of this window through the handler guard.
    template <class Sender, class Signal, class... Args>
    void on(Sender* sender, Signal signal, void (FrmStart::*handler)(Args...)) {
        connect(sender, signal, this,
                guarded([this, handler](Args... args) { (this->*handler)(args...); }));
    }

    void buildMenus();
    void buildToolBand();
    void buildInputsPage();
    void buildOutputsPage();
    void buildWindowsPage();
    void buildParametersPage();
    void buildOptionsPage();
    void buildDownConverterPage();
    void buildStatusArea();
    void buildTimers();
    void connectHandlers();
    void connectLink();
    void connectInteractiveHandlers();
    void connectWindowRowHover(int index);
    void connectSpinEditors();
    void connectWindowRowEditors(int index);
    void connectEditors();
    void connectWindowRowBoxes(int index);
    // Interactive and sends not blocked: when most editors send.
    bool mayEditorsSend() const;
    // A send asked for now would run at once and find the program offline, so it would send
    // nothing: the editors then neither name its target nor ask for it.
    bool sendWouldFindOffline() const;
    // The link identified an HD7380Q (what panel 4 shows plays no part).
    bool isHD7380Q() const;
    void applyHorizontalLimit(int index);
    // `SendWindow` for an edited row, in interactive mode, when the link is free.
    void sendWindowWhenFree(int index);
    void characterSizeSequence();
    void showDuplicateLines(bool shown);
    // `SetVitcLinesCommand` from the line spin controls and "Encode Duplicate VITC Lines".
    CommandList vitcLinesCommand() const;
    // The line numbers to the device, when the editors may send.
    void sendVitcLines();
    void pollStatusRequest();
    void pollTick();
    void stopPollAndGoOffline();
    // The Mode menu's check marks as the mode stands: Interactive checked only while
    // interactive, OffLine otherwise (offline, entering, held off by a file command).
    void showModeMenus();
    // The whole of going offline as the operator sees it (setChecks "off").
    void showOfflineMode();
    void pollGivesUp(unsigned choicesAtTickStart);
    void standardSelectMode(bool manual);
    void charInserter(bool on);
    // The video-status byte, waited for at most the status wait's interval.
    int readVideoStatus();
    void showLinkState();
    void mnuCom_Click(int portNumber);

    QWidget* client_ = nullptr; // the area below the menu bar and above the status bar
    int HoverWindowIndex = 0;   // the row under the pointer when the hover timer last started
    // The reported and the selected standard of the poll's standard question the operator
    // last declined: answered No, or Yes and was told the standard is not supported; empty
    // when there is nothing declined. Where it is set and starts afresh: LinkGate.h.
    std::pair<QString, QString> declinedStandard_;
    bool closing_ = false;
    // New's or Open's setup of the configuration just loaded runs (sendLoadedConfiguration).
    bool sendingLoadedConfiguration_ = false;
    // Offline, entering, interactive or held off by a file command (ProgramMode.h): what
    // decides reads it, the Mode menu's check marks and the poll's timer show it.
    ProgramMode mode_;
    DisplayRefresh* display_ = nullptr;
};

} // namespace qm
