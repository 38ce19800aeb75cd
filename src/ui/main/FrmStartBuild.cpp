// The main window's design: menus, tool band, status area and timers. The pages are built
// in pages/, one file per page beside its controls.
#include "AccessibleNames.h"
#include "Design.h"
#include "FrmStart.h"
#include "KeyboardAccess.h"
#include "Pictures.h"
#include "TextWidths.h"
#include "UiTimings.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>

namespace qm {

namespace {

// Builds one menu command: the entry is made with the menu as its parent, given its object name,
// added at the end of the menu and returned so the caller can keep it in a member. When no
// shortcut is passed, the empty default sequence leaves the entry without one.
MenuEntry* entry(QMenu* menu, const QString& name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    auto* e = named(new MenuEntry(caption, menu), name);
    e->setShortcut(shortcut);
    menu->addAction(e);
    return e;
}

// Menus are appended to the bar, so the order of these calls is the order of the menu bar: File,
// Mode, Options, Help.
QMenu* menu(QMenuBar* bar, const QString& name, const QString& caption) {
    return named(bar->addMenu(caption), name);
}

QMenu* submenu(QMenu* parent, const QString& name, const QString& caption) {
    return named(parent->addMenu(caption), name);
}

// Makes a command button inside the given band and places it. The geometry is in twips, as are all
// the numbers passed to place in this file.
CommandButton* button(QWidget* parent, const QString& name, const QString& caption, int left,
                      int top, int width, int height) {
    auto* b = named(new CommandButton(caption, parent), name);
    place(b, left, top, width, height);
    return b;
}

} // namespace

// The build steps run in order because later steps use what earlier ones made: oView exists only
// once buildToolBand has run, and the page frames must exist before they are hidden. The handlers,
// the link and keyboard access are connected last, once every widget is in place.
FrmStart::FrmStart(QWidget* parent)
    : QMainWindow(parent), link(uiTimings().link), client_(new QWidget(this)) {
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("7380 Quillomark"));
    // The design's geometry in twips is drawn for a small dialog font.
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    setCentralWidget(client_);
    client_->setObjectName(QStringLiteral("frmStartClient"));
    buildMenus();
    buildToolBand();
    buildInputsPage();
    buildOutputsPage();
    buildWindowsPage();
    buildParametersPage();
    buildOptionsPage();
    buildDownConverterPage();
    buildStatusArea();
    buildTimers();
    oView->setValue(0, true); // the Inputs page, as designed: only its frame shows
    // The five page frames other than Inputs are listed by their own members, so their order here
    // does not follow the option indexes.
    for (Frame* page : {outputs.fOutputs, windows.fWindows, parameters.fParameters,
                        options.fOptions, downConverter.fDownConverter})
        page->hide();
    // The designed window is 550 twips wider and 3600 twips taller than a page, to hold the
    // margins, tool band, monitor text and status bar; px turns the twips into pixels.
    resize(px(PageWidth + 550), px(PageHeight + 3600));
    // The window becomes the link's host before connectLink runs. The destructor clears this
    // again.
    link.setHost(this);
    connectHandlers();
    connectLink();
    connectKeyboardAccess(*this);
    nameEditors(*this);
}

FrmStart::~FrmStart() {
    // From here on no handler of this window may run. The members go first, and then taking
    // the widgets down hides the window and moves the focus, which would run focus-lost
    // handlers on what is left of the window and send over a link that is gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The link keeps no pointer to a window that is being destroyed.
    link.setHost(nullptr);
    delete parameters.view; // it follows the grid, which goes before the widgets do
    // Cleared after the delete so that nothing reading parameters.view while the rest of the
    // window goes down finds a deleted object.
    parameters.view = nullptr;
}

void FrmStart::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = menu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuNew = entry(file, QStringLiteral("mnuNew"), QStringLiteral("New"), QKeySequence("Ctrl+N"));
    file->addSeparator();
    mnuOpen =
        entry(file, QStringLiteral("mnuOpen"), QStringLiteral("Open"), QKeySequence("Ctrl+O"));
    mnuSav = entry(file, QStringLiteral("mnuSav"), QStringLiteral("Save"), QKeySequence("Ctrl+S"));
    mnuSave = entry(file, QStringLiteral("mnuSave"), QStringLiteral("Save As ..."),
                    QKeySequence("Ctrl+A"));
    file->addSeparator();
    mnuPrint =
        entry(file, QStringLiteral("mnuPrint"), QStringLiteral("Print"), QKeySequence("Ctrl+P"));
    file->addSeparator();
    mnuExit = entry(file, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence("F3"));

    QMenu* mode = menu(bar, QStringLiteral("mnuMode"), QStringLiteral("&Mode"));
    mnuInter = entry(mode, QStringLiteral("mnuInter"), QStringLiteral("Interactive"),
                     QKeySequence("Ctrl+I"));
    mnuOff =
        entry(mode, QStringLiteral("mnuOff"), QStringLiteral("OffLine"), QKeySequence("Ctrl+F"));
    mnuOff->setCheckMark(true); // the program starts offline

    QMenu* options = menu(bar, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    mnuCom1 = entry(options, QStringLiteral("mnuCom1"), QStringLiteral("Com1"));
    mnuCom2 = entry(options, QStringLiteral("mnuCom2"), QStringLiteral("Com2"));
    mnuCom3 = entry(options, QStringLiteral("mnuCom3"), QStringLiteral("Com3"));
    mnuCom4 = entry(options, QStringLiteral("mnuCom4"), QStringLiteral("Com4"));
    mnuCommD = entry(options, QStringLiteral("mnuCommD"), QStringLiteral("Comm Dialog On Off"));
    options->addSeparator();
    QMenu* select =
        submenu(options, QStringLiteral("mnuSelectMode"), QStringLiteral("Standard Select Mode"));
    mnuMan = entry(select, QStringLiteral("mnuMan"), QStringLiteral("Manual (Set by User)"));
    mnuAuto = entry(select, QStringLiteral("mnuAuto"), QStringLiteral("Auto (From Input Video)"));
    QMenu* inserter =
        submenu(options, QStringLiteral("mnuCharInserter"), QStringLiteral("Char Inserter"));
    mnuCharOn = entry(inserter, QStringLiteral("mnuCharOn"), QStringLiteral("Char On"),
                      QKeySequence("Ctrl+Z"));
    mnuCharOff = entry(inserter, QStringLiteral("mnuCharOff"), QStringLiteral("Char Off"),
                       QKeySequence("Ctrl+X"));
    QMenu* timeout =
        submenu(options, QStringLiteral("mnuStatTimeOut"), QStringLiteral("Stat Bar TimeOut"));
    mnu10 = entry(timeout, QStringLiteral("mnu10"), QStringLiteral("10 Seconds"));
    mnu20 = entry(timeout, QStringLiteral("mnu20"), QStringLiteral("20 Seconds"));
    mnu30 = entry(timeout, QStringLiteral("mnu30"), QStringLiteral("30 Seconds"));
    mnu60 = entry(timeout, QStringLiteral("mnu60"), QStringLiteral("60 Seconds"));
    mnuNever = entry(timeout, QStringLiteral("mnuNever"), QStringLiteral("Never"));
    mnu10->setCheckMark(true);
    options->addSeparator();
    mnuAddParameter =
        entry(options, QStringLiteral("mnuAddParameter"), QStringLiteral("Add New Parameter ..."));
    mnuRemoveParameter = entry(options, QStringLiteral("mnuRemoveParameter"),
                               QStringLiteral("Remove Parameter ..."));
    options->addSeparator();
    QMenu* hardware =
        submenu(options, QStringLiteral("mnuHardwareType"), QStringLiteral("Hardware Type"));
    mnuHD7380 = entry(hardware, QStringLiteral("mnuHD7380"), QStringLiteral("HD7380"));
    mnuHD7380Q = entry(hardware, QStringLiteral("mnuHD7380Q"), QStringLiteral("HD7380Q"));

    QMenu* help = menu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuContents = entry(help, QStringLiteral("mnuContents"), QStringLiteral("Contents"));
    mnuAbout = entry(help, QStringLiteral("mnuAbout"), QStringLiteral("About"));
    // Commands that hold no state are made uncheckable. The entries not listed are the choices:
    // mode, port, select mode, inserter, timeout and hardware. They are left as MenuEntry makes
    // them, so they can carry a check mark as mnuOff and mnu10 do.
    for (MenuEntry* plain : {mnuNew, mnuOpen, mnuSav, mnuSave, mnuPrint, mnuExit, mnuAddParameter,
                             mnuRemoveParameter, mnuContents, mnuAbout})
        plain->setCheckable(false);
}

void FrmStart::buildToolBand() {
    CoolBar1 = named(new ToolBand(client_), QStringLiteral("CoolBar1"));
    CoolBar1->resize(px(PageWidth + 450), 0); // as wide as the designed window

    // The bands are made inside the tool band, so that their captions are measured at the
    // window's font.
    fView = named(new Frame(QString(), CoolBar1), QStringLiteral("fView"));
    fView->resize(px(7300), px(450));
    // The group is owned by the window, not by the frame. Each button's index in the group is the
    // index that setValue and operator[] use.
    oView = named(new OptionGroup(this), QStringLiteral("oView"));
    struct Page {
        const char* caption;
        const char* tip;
        int left;
        // Worked example: Outputs starts at 975 and is 1025 wide, so it ends at 2000, where
        // Windows starts. Windows ends at 2000 + 1180 = 3180, where DownConverter starts.
        int width; // up to the next option's left edge
    };
    // Indexes 0 to 5; on the band they stand Inputs, Outputs, Windows, DownConverter,
    // Parameters, Options.
    const Page pages[] = {{"Inputs", "Display 7380 Input Options", 120, 855},
                          {"Outputs", "Display 7380 Output Options", 975, 1025},
                          {"Windows", "Display 7380 Character Window Setups", 2000, 1180},
                          {"Parameters", "Display Optional Parameter Values", 4815, 1290},
                          {"Options", "", 6105, 1100},
                          {"DownConverter", "", 3180, 1635}};
    // The loop index is also the array index, the oView index and the suffix that elementName adds
    // to the name. DownConverter therefore has index 5 although it sits at 3180, between Windows
    // and Parameters.
    for (int i = 0; i < 6; ++i) {
        auto* o = new OptionButton(QString::fromLatin1(pages[i].caption), fView);
        o->setObjectName(elementName(QStringLiteral("oView"), i));
        // Options and DownConverter have empty tips, so they show no tooltip.
        o->setToolTip(QString::fromLatin1(pages[i].tip));
        place(o, pages[i].left, 90, pages[i].width, 285);
        oView->add(o);
    }
    // The buttons are read back through the group so that fitToCaptions can widen or narrow them
    // to their captions at the window's font.
    QList<QWidget*> pageOptions;
    for (int i = 0; i < 6; ++i)
        pageOptions << (*oView)[i];
    fitToCaptions(pageOptions);
    CoolBar1->addBand(fView);

    fVITC = named(new Frame(QString(), CoolBar1), QStringLiteral("fVITC"));
    fVITC->resize(px(3300), px(450));
    auto* vitcLabel =
        named(new QLabel(QStringLiteral("VITC Mode (Lines):"), fVITC), QStringLiteral("lVITCMode"));
    place(vitcLabel, 120, 105, 1700, 255);
    oVITC = named(new OptionGroup(this), QStringLiteral("oVITC"));
    // Each button is labelled with its line count, 1 to 3, and placed 480 twips after the one
    // before: 1860, 2340 and 2820. The buttons are 450 wide, which leaves gaps of 30, and the last
    // one ends at 3270, inside the 3300 band.
    for (int i = 0; i < 3; ++i) {
        auto* o = new OptionButton(QString::number(i + 1), fVITC);
        o->setObjectName(elementName(QStringLiteral("oVITC"), i));
        place(o, 1860 + i * 480, 90, 450, 285);
        oVITC->add(o);
    }
    fitToCaptions({vitcLabel, (*oVITC)[0], (*oVITC)[1], (*oVITC)[2]});
    // The first VITC option, one line, starts selected.
    oVITC->setValue(0, true);
    CoolBar1->addBand(fVITC);

    fVideoStandard = named(new Frame(QString(), CoolBar1), QStringLiteral("fVideoStandard"));
    fVideoStandard->resize(px(4200), px(450));
    auto* vsLabel = named(new QLabel(QStringLiteral("Video Standard:"), fVideoStandard),
                          QStringLiteral("lVideoStandard"));
    place(vsLabel, 120, 105, 1350, 255);
    comVS = named(new ComboList(ComboList::Style::WithEditField, fVideoStandard),
                  QStringLiteral("comVS"));
    comVS->setToolTip(QStringLiteral("Video Standard of Current configuration"));
    place(comVS, 1500, 60, 2580, 330);
    CoolBar1->addBand(fVideoStandard);

    fControl = named(new Frame(QString(), CoolBar1), QStringLiteral("fControl"));
    fControl->resize(px(6300), px(450));
    // The five equal buttons step by 810 twips: 780 of width plus a gap of 30. Send Setup starts
    // at 4110 and is 1140 wide, so it ends at 5250; the indicator panel follows at 5340.
    bOpen = button(fControl, QStringLiteral("bOpen"), QStringLiteral("Open"), 60, 60, 780, 330);
    bClose = button(fControl, QStringLiteral("bClose"), QStringLiteral("Close"), 870, 60, 780, 330);
    bGetID =
        button(fControl, QStringLiteral("bGetID"), QStringLiteral("Get ID"), 1680, 60, 780, 330);
    bSend = button(fControl, QStringLiteral("bSend"), QStringLiteral("Send"), 2490, 60, 780, 330);
    bBroad =
        button(fControl, QStringLiteral("bBroad"), QStringLiteral("Broad"), 3300, 60, 780, 330);
    bSConfig = button(fControl, QStringLiteral("bSConfig"), QStringLiteral("Send Setup"), 4110, 60,
                      1140, 330);
    bSConfig->setToolTip(QStringLiteral("Send Current Setup to 7380"));
    pComBut = named(new Panel(fControl), QStringLiteral("pComBut"));
    pComBut->setToolTip(QStringLiteral("Communications Indicator"));
    pComBut->setBorder(true);
    place(pComBut, 5340, 105, 255, 240);
    // All five activity pictures share one spot to the right of the indicator, ending at 6000
    // inside the 6300 band, and all start hidden.
    for (int i = 0; i < 5; ++i) {
        Image1[i] = named(new QLabel(fControl), elementName(QStringLiteral("Image1"), i));
        Image1[i]->setPixmap(activityPicture(i));
        place(Image1[i], 5760, 105, 240, 240);
        Image1[i]->hide();
    }
    CoolBar1->addBand(fControl);
}

void FrmStart::buildStatusArea() {
    // The monitor text is read-only and wraps lines at the control's width.
    tInput = named(new QPlainTextEdit(client_), QStringLiteral("tInput"));
    tInput->setReadOnly(true);
    tInput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // It sits at the top of the client area, 60 twips in, one page wide and MonitorHeight tall.
    place(tInput, 60, 0, PageWidth, MonitorHeight);

    StatBar = named(new StatusPanels(this), QStringLiteral("StatBar"));
    // The status bar gets a fixed height of StatusBarHeight twips in pixels, so the window's
    // layout cannot stretch it.
    StatBar->setFixedHeight(px(StatusBarHeight));
    setStatusBar(StatBar);
    // The pictures the status bar shows, kept as hidden image controls.
    for (int i = 0; i < 3; ++i) {
        Image2[i] = named(new QLabel(client_), elementName(QStringLiteral("Image2"), i));
        Image2[i]->setPixmap(videoPicture(i));
        // Each label is sized to its picture, so the image it holds keeps its full size.
        Image2[i]->adjustSize();
        Image2[i]->hide();
    }
}

// Each timer takes its interval from the uiTimings entry of the same name. The timers are parented
// to the window, so they go down with it.
void FrmStart::buildTimers() {
    const UiTimings& t = uiTimings();
    InterTime = named(new FormTimer(t.InterTime, this), QStringLiteral("InterTime"));
    tClearStat = named(new FormTimer(t.tClearStat, this), QStringLiteral("tClearStat"));
    Timer1 = named(new FormTimer(t.Timer1, this), QStringLiteral("Timer1"));
}

} // namespace qm
