// The About box and the Help menu's About entry.
#include "FrmAbout.h"

#include "Design.h"
#include "FrmStart.h"
#include "model/Loaders.h"
#include "model/SharedState.h"
#include "platform/HandlerGuard.h"
#include "platform/PromptService.h"
#include "platform/SystemInformation.h"
#include "ui/controls/LineControl.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVersionNumber>

namespace qm {

namespace {

// Shown both as the title label and after "About " in the window title.
const QString AppTitle = QStringLiteral("7380-Quillomark");

// The one About box at a time. As a QPointer it reads null once the box is deleted, and loaded()
// then reports none.
QPointer<FrmAbout>& current() {
    static QPointer<FrmAbout> box;
    return box;
}

// "Release " and the program's major, minor and revision numbers.
QString releaseText() {
#ifdef QM_VERSION
    // A version built in at compile time wins; otherwise the version set on the application at run
    // time is used.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(QM_VERSION));
#else
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
#endif
    // Missing parts read as zero: "2.1" shows as "Release 2.1.0".
    return QStringLiteral("Release %1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

// The product picture: a one-unit device front with its display and a status light.
QPixmap productPicture(QSize size) {
    QPixmap pixmap(size);
    // Filled transparent, so only the drawn device shows over the label's background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The body spans the full width less 2 pixels at each side and the middle 40% of the height;
    // for a 100 by 100 picture it is 96 wide and 40 tall, from y 30.
    const QRectF body(2, size.height() * 0.3, size.width() - 4, size.height() * 0.4);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(70, 74, 82));
    p.drawRoundedRect(body, 3, 3);
    // The display fills half the body's width, inset 6 pixels from its left edge and 5 from top
    // and bottom; its text is 70% of the display's height.
    const QRectF display(body.left() + 6, body.top() + 5, body.width() * 0.5, body.height() - 10);
    p.setBrush(QColor(20, 60, 30));
    p.drawRect(display);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(int(display.height() * 0.7));
    p.setFont(font);
    p.setPen(QColor(120, 230, 120));
    p.drawText(display, Qt::AlignCenter, QStringLiteral("7380"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    // The status light is centred vertically, 8 pixels in from the body's right edge.
    p.drawEllipse(QPointF(body.right() - 8, body.center().y()), 3, 3);
    p.setBrush(QColor(180, 180, 180));
    // Two small keys, 8 pixels apart, just right of the display.
    for (int i = 0; i < 2; ++i)
        p.drawRect(QRectF(display.right() + 5 + i * 8, body.center().y() - 3, 5, 6));
    return pixmap;
}

QLabel* text(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* l = named(new QLabel(parent), name);
    place(l, left, top, width, height);
    return l;
}

} // namespace

FrmAbout::FrmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The size and every place below are given in twips, converted to pixels.
    setFixedSize(px(5610), px(4365));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Picture1 = text(this, QStringLiteral("Picture1"), 90, 135, 1020, 990);
    Picture1->setPixmap(productPicture(Picture1->size()));
    Picture1->setAccessibleName(QStringLiteral("Product picture"));
    lblTitle = text(this, QStringLiteral("lblTitle"), 1275, 135, 3885, 360);
    QFont title = font();
    title.setPointSize(12);
    title.setBold(true);
    lblTitle->setFont(title);
    lblVersion = text(this, QStringLiteral("lblVersion"), 1275, 495, 3885, 255);
    lblFirmWare = text(this, QStringLiteral("lblFirmWare"), 1275, 825, 3885, 255);
    lblDatabase = text(this, QStringLiteral("lblDatabase"), 1275, 1155, 3885, 255);

    // An etched separator above the buttons: a white line under a grey one.
    Line1[0] = named(new LineControl(this), QStringLiteral("Line1(0)"));
    Line1[0]->setPoints(px(90), px(3240), px(5430), px(3240));
    Line1[0]->setColor(Qt::white);
    Line1[1] = named(new LineControl(this), QStringLiteral("Line1(1)"));
    Line1[1]->setPoints(px(90), px(3225), px(5430), px(3225));

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    place(cmdOK, 4185, 3405, 1260, 345);
    cmdOK->setDefault(true);
    cmdSysInfo = named(new QPushButton(QStringLiteral("&System Info..."), this),
                       QStringLiteral("cmdSysInfo"));
    place(cmdSysInfo, 4200, 3855, 1245, 345);
    // Not auto-default, so Enter keeps going to OK while System Info has the focus.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, guarded([this] { cmdOK_Click(); }));
    connect(cmdSysInfo, &QPushButton::clicked, this, guarded([this] { cmdSysInfo_Click(); }));
}

FrmAbout* FrmAbout::loaded() {
    return current().data();
}

void FrmAbout::open(FrmStart& main) {
    // A box loaded but not yet visible is still in Form_Load waiting on the device: this request
    // is dropped, and the first one shows it.
    if (FrmAbout* box = loaded()) {
        // Still asking the device for its firmware: it shows itself when done.
        if (!box->isVisible()) return;
        box->raise();
        box->activateWindow();
        return;
    }
    QPointer<FrmAbout> box = new FrmAbout;
    // Registered before Form_Load, so a request arriving during its wait finds the box.
    current() = box;
    box->Form_Load(main);
    // The guarded pointer reads null if the box was deleted meanwhile.
    if (!box || box->unloaded_) return; // the program is ending meanwhile
    box->show();
    box->activateWindow();
}

void FrmAbout::Form_Load(FrmStart& main) {
    SharedState& s = state();
    // Polling is held off for the box's whole life; Form_Unload gives it back.
    s.IsPollAllowed = false;
    setWindowTitle(QStringLiteral("About ") + AppTitle);
    lblVersion->setText(releaseText());
    lblTitle->setText(AppTitle);
    lblDatabase->setText(QStringLiteral("Database Version: ") + GetDBVersion());
    // Offline nothing is asked of the device, so placeholder marks show.
    if (!main.isInteractive()) {
        lblFirmWare->setText(QStringLiteral("FirmWare Version: ####"));
        return;
    }
    main.link.GetFirmwareVersion();
    // The label shows s.FirmwareVersion as it stands once GetFirmwareVersion returns.
    lblFirmWare->setText(QStringLiteral("FirmWare Version: ") + s.FirmwareVersion);
}

void FrmAbout::Form_Unload() {
    // Runs once, however many ways the box is closed.
    if (unloaded_) return;
    unloaded_ = true;
    state().IsPollAllowed = true;
}

// OK, Escape and the window's close button all end in done, so the poll is always given back.
void FrmAbout::done(int result) {
    Form_Unload();
    QDialog::done(result);
    // Cleared only when this is the current box, so a newer one is never forgotten.
    if (current() == this) current() = nullptr;
    deleteLater(); // the next opening makes the box afresh
}

void FrmAbout::cmdOK_Click() {
    accept();
}

void FrmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void FrmAbout::StartSysInfo() {
    const QString tool = findSystemInfoTool();
    // A tool that cannot be started gets only this message.
    if (!startSystemInfoTool(tool))
        MsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

// The box asks the device for its firmware: once the exchange in progress, if any, has been
// judged.
void FrmStart::mnuAbout_Click() {
    link.WhenIdle([this] { FrmAbout::open(*this); });
}

} // namespace qm
