// The main window apart from its load: the splash hand-over, the status-bar clear timer,
// pages and panel scrolling, layout and focus, and the link panel.
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "support/FileOpenWatch.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/FrmAbout.h"
#include "ui/main/FrmDeleteParameter.h"
#include "ui/main/FrmEditParameters.h"
#include "ui/main/FrmSplash.h"
#include "ui/main/FrmStart.h"
#include "ui/main/MessageBoxPrompt.h"
#include "ui/main/ParameterMaintenance.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/TextWidths.h"
#include "ui/main/UiTimings.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <memory>

using namespace qm;
using namespace qm::test;

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FrmStart> w;
    FakeSerialLine* line = nullptr;

private slots:
    void initTestCase() {
        uiTimings().Pause = 60;
        uiTimings().link.dPause = 40; // an identification wait with no device behind the line
        uiTimings().ClearPeriods = {30, 40, 50, 60};
    }

    void init() {
        resetState();
        w = std::make_unique<FrmStart>();
        auto fake = std::make_unique<FakeSerialLine>();
        line = fake.get();
        w->link.setSerialLine(std::move(fake));
    }

    void cleanup() { w.reset(); }

    void splashHandsOverAfterItsPause() {
        QTemporaryDir appDir;
        QVERIFY(QFile::copy(qEnvironmentVariable("QM_BIN_DIR") + "/nerlsys.mdb",
                            appDir.filePath("nerlsys.mdb")));
        startupEnvironment().programFolder = appDir.path();
        startupEnvironment().commandLine = "TEST"; // no default file, no question
        ScriptedPrompts prompts;
        std::unique_ptr<FrmStart> mainWindow;
        QPointer<FrmSplash> splash = new FrmSplash(mainWindow);
        bool loadedWhileSplashShown = false;
        connect(splash, &FrmSplash::mainWindowLoaded, this,
                [&] { loadedWhileSplashShown = splash->isVisible() && !mainWindow->isVisible(); });
        splash->Form_Load();
        QVERIFY(loadedWhileSplashShown);
        QVERIFY(splash->Pause->enabled());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(splash->pos(), QPoint(screen.width() / 4, screen.height() / 4));
        QCOMPARE(splash->size(), splash->Image1->pixmap().size());
        QTRY_VERIFY(mainWindow->isVisible());
        QTRY_VERIFY(splash.isNull()); // unloaded
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        mainWindow.reset();
    }

    void clearTimerChoices() {
        w->SetTimer(5);
        QVERIFY(!w->tClearStat->enabled());
        QVERIFY(w->mnuNever->checked() && !w->mnu10->checked());
        w->SetTimer(3);
        QVERIFY(w->tClearStat->enabled());
        QCOMPARE(w->tClearStat->interval(), uiTimings().ClearPeriods[2]);
        const MenuEntry* entries[] = {w->mnu10, w->mnu20, w->mnu30, w->mnu60, w->mnuNever};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(entries[i]->checked(), i == 2);
        w->SetTimer(0); // no such choice
        w->SetTimer(6);
        QVERIFY(w->mnu30->checked());
        QCOMPARE(w->tClearStat->interval(), uiTimings().ClearPeriods[2]);
    }

    void clearTimerEmptiesTheBarOnlyOffline() {
        for (int p = 1; p <= 4; ++p)
            w->setPanelText(p, "text");
        w->linkState().setPanel3Picture(LinkState::VideoPresentPicture);
        setInteractive(*w, true);
        w->tClearStat_Timer();
        QCOMPARE(w->panelText(4), QString("text"));
        setInteractive(*w, false);
        flushDisplay();
        QCOMPARE(w->StatBar->panelText(1), QString("text"));
        w->mnu10_Click(); // starts the repeating timer
        QTRY_COMPARE(w->StatBar->panelText(1), QString());
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(w->StatBar->panelText(p), QString());
        QCOMPARE(w->linkState().panel3Picture(), LinkState::OfflinePicture);
        QVERIFY(w->tClearStat->enabled()); // keeps ticking
    }

    void sendSetupRestartsARunningClearPeriod() {
        // No device behind the line: the identification fails, and says so; the run sends
        // nothing after it. One message for each press.
        const QString noDevice = "Ensure that the PC is properly connected and the proper Com "
                                 "Port is selected from the Options Menu.";
        ScriptedPrompts prompts;
        for (int press = 0; press < 2; ++press)
            prompts.expect(noDevice);
        state().PortNumber = 1;
        w->SetTimer(4);
        w->bSConfig->press();
        QVERIFY(w->tClearStat->enabled());
        QVERIFY(w->link.PortOpen()); // Send Setup opens the port itself
        flushDisplay();
        QVERIFY(w->bSConfig->isEnabled()); // and gives the link buttons back at its end
        w->SetTimer(5);
        w->bSConfig->press();
        QVERIFY(!w->tClearStat->enabled()); // a stopped timer stays stopped
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }

    void sendSetupReadsTheEditorsAndHighlights() {
        w->comVS->addEntry("PAL");
        w->comVS->setListIndex(0);
        w->oVITC->setValue(2, true);
        w->outputs.chDups->setValue(CheckBox::Set);
        w->outputs.upVitc1[6]->setValue(-21); // vertical spin values are read as they stand
        w->windows.tWinMess->setText("abc");
        w->mnuCharOn->setCheckMark(true);
        const SetupConfiguration c = w->gatherSetup();
        QCOMPARE(c.comVS, QString("PAL"));
        QCOMPARE(c.oVITC, 2);
        QCOMPARE(c.chDups, 1);
        QCOMPARE(c.upVitc1[6], -21);
        QCOMPARE(c.tWinMess, QString("abc"));
        QVERIFY(c.mnuCharOn && !c.mnuCharOff);

        // Colours are drawn on shown controls: the window shown, its Outputs page too.
        w->show();
        w->oView_Click(1);
        const QColor background = w->comVS->palette().color(QPalette::Base);
        w->highlight(SetupControl::comVS, 0, true);
        flushDisplay();
        QCOMPARE(w->comVS->palette().color(QPalette::Base), QColor(255, 255, 0));
        w->highlight(SetupControl::comVS, 0, false);
        flushDisplay();
        QCOMPARE(w->comVS->palette().color(QPalette::Base), background);
        w->highlight(SetupControl::chVITC, 0, true);
        flushDisplay();
        QCOMPARE(w->outputs.chVITC->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        w->highlight(SetupControl::chVITC, 0, false);
        flushDisplay();
        QCOMPARE(w->outputs.chVITC->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        // A disabled option still draws greyed after its highlight is taken off.
        QWidget* option = (*w->oVITC)[1];
        option->setEnabled(false);
        const QColor greyed = option->palette().color(QPalette::Disabled, QPalette::WindowText);
        w->highlight(SetupControl::oVITC, 1, true);
        flushDisplay();
        w->highlight(SetupControl::oVITC, 1, false);
        flushDisplay();
        QCOMPARE(option->palette().color(QPalette::Disabled, QPalette::WindowText), greyed);
        // Highlighted and put back between two refreshes: no new palette at all.
        const qint64 paletteKey = w->outputs.chEnable->palette().cacheKey();
        w->highlight(SetupControl::chEnable, 0, true);
        w->highlight(SetupControl::chEnable, 0, false);
        flushDisplay();
        QCOMPARE(w->outputs.chEnable->palette().cacheKey(), paletteKey);
        w->highlight(SetupControl::lDesc, 99, true); // no such row: nothing happens
    }

    void eachPageShowsItsOwnFrame_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("frame");
        QTest::newRow("Inputs") << 0 << "fCodes";
        QTest::newRow("Outputs") << 1 << "fOutputs";
        QTest::newRow("Windows") << 2 << "fWindows";
        QTest::newRow("Parameters") << 3 << "fParameters";
        QTest::newRow("Options") << 4 << "fOptions";
        QTest::newRow("DownConverter") << 5 << "fDownConverter";
        QTest::newRow("outside") << 9 << "fCodes";
    }
    void eachPageShowsItsOwnFrame() {
        QFETCH(int, index);
        QFETCH(QString, frame);
        w->oView_Click(index);
        int shown = 0;
        for (int i = 0; i <= 5; ++i)
            if (isShown(w->pageFrame(i))) {
                ++shown;
                QCOMPARE(w->pageFrame(i)->objectName(), frame);
            }
        QCOMPARE(shown, 1);
        if (index <= 5) { // the selector raises the same handler
            w->oView->setValue(index == 0 ? 1 : 0, true);
            w->oView->setValue(index, true);
            QVERIFY(isShown(w->findChild<Frame*>(frame)));
        }
    }

    void scrollBarsMoveTheirPanels() {
        for (auto [bar, panel] :
             {std::pair{w->windows.VScroll1, static_cast<QWidget*>(w->windows.pWinIn)},
              std::pair{w->parameters.VScroll2, static_cast<QWidget*>(w->parameters.pParIn)}}) {
            bar->setRange(0, 3000);
            bar->setValue(3000);
            QCOMPARE(panel->y(), px(255 - 3000));
            bar->setValue(0);
            QCOMPARE(panel->y(), px(255));
        }
    }

    void layoutFollowsTheWindowAndTheToolBand() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const auto check = [this] {
            const int pagesTop = w->CoolBar1->y() + w->CoolBar1->height();
            for (int i = 0; i <= 5; ++i)
                QCOMPARE(w->pageFrame(i)->y(), pagesTop);
            QCOMPARE(w->CoolBar1->width(), px(w->windowWidthTwips() - 100));
            QCOMPARE(w->tInput->width(), px(twips(w->CoolBar1->width()) - 100));
            const double bottom = twips(w->tInput->y() + w->tInput->height());
            const double expected = w->windowHeightTwips() - twips(w->StatBar->height()) - 750;
            QVERIFY2(qAbs(bottom - expected) <= 2 * TwipsPerPixel,
                     qPrintable(QString("%1 %2").arg(bottom).arg(expected)));
        };
        w->resize(900, 700);
        QTRY_COMPARE(w->width(), 900);
        check();
        const int wideBand = w->CoolBar1->height();
        w->resize(420, 700); // the bands wrap onto more rows: everything moves down
        QTRY_COMPARE(w->width(), 420);
        QVERIFY(w->CoolBar1->height() > wideBand);
        check();
    }

    // A control on a page that is not shown takes its highlight colour when its page is
    // shown, before it is painted.
    void highlightOnAHiddenPageWaitsForThePage() {
        w->show();
        QVERIFY(w->outputs.fOutputs->isHidden());
        w->highlight(SetupControl::chVITC, 0, true);
        flushDisplay();
        QVERIFY(w->outputs.chVITC->palette().color(QPalette::WindowText) != QColor(255, 255, 0));
        w->oView_Click(1);
        QVERIFY(w->outputs.chVITC->isVisible());
        QCOMPARE(w->outputs.chVITC->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        w->highlight(SetupControl::chVITC, 0, false);
        flushDisplay();
        QCOMPARE(w->outputs.chVITC->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    void windowActivationAllowsThePoll() {
        state().IsPollAllowed = false;
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w.get(), &activate);
        QVERIFY(state().IsPollAllowed);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w.get(), &deactivate);
        QVERIFY(!state().IsPollAllowed);
    }

    void linkButtonsDriveTheLinkAndTheBarShowsIt() {
        state().PortNumber = 2;
        w->bOpen->press();
        QVERIFY(w->link.PortOpen());
        flushDisplay();
        QCOMPARE(w->StatBar->panelText(2), QString("Port Open "));
        QCOMPARE(w->pComBut->backColor(), QColor(0, 255, 0));
        w->bClose->click();
        QVERIFY(!w->link.PortOpen());
        flushDisplay();
        QCOMPARE(w->StatBar->panelText(2), QString("Port Closed "));
        QCOMPARE(w->pComBut->backColor(), QColor(255, 0, 0));
        QVERIFY(!w->StatBar->panelPicture(3).isNull());

        w->linkState().setLinkButtonsEnabled(false);
        flushDisplay();
        QVERIFY(!w->bOpen->isEnabled() && !w->bSConfig->isEnabled());
        w->linkState().enableLinkButtons();
        flushDisplay();
        QVERIFY(w->bGetID->isEnabled());
        w->linkState().setImage1Visible(3, true);
        flushDisplay();
        QVERIFY(isShown(w->Image1[3]));
    }

    void commPanelToggles() {
        const bool before = w->mnuCommD->checked();
        w->mnuCommD_Click();
        flushDisplay();
        QCOMPARE(w->mnuCommD->checked(), !before);
        QCOMPARE(isShown(w->tInput), !before);
        QCOMPARE(isShown(w->bBroad), !before);
        w->mnuCommD_Click();
        flushDisplay();
        QCOMPARE(w->mnuCommD->checked(), before);
        QCOMPARE(isShown(w->bGetID), before);
    }

    // A widened control keeps the design's order: what is lined up with it stays lined up,
    // what stands beside it moves along, and its frame grows to hold it.
    void widenedControlsKeepTheDesignOrder() {
        Frame page;
        page.setGeometry(0, 0, 400, 300);
        auto* frame = new Frame(QString(), &page);
        frame->setGeometry(10, 10, 200, 100); // 30 at the right, 10 at the left
        auto* a = new QWidget(frame);
        a->setGeometry(10, 10, 100, 20);
        auto* linedUp = new QWidget(frame);
        linedUp->setGeometry(10, 40, 100, 20);
        auto* beside = new QWidget(frame);
        beside->setGeometry(120, 10, 50, 20);
        auto* below = new QWidget(frame);
        below->setGeometry(120, 70, 50, 20);
        auto* pageNeighbour = new QWidget(&page);
        pageNeighbour->setGeometry(220, 10, 50, 20);

        widenLinedUp({{a, 150}});
        QCOMPARE(a->geometry(), QRect(10, 10, 150, 20));
        QCOMPARE(linedUp->geometry(), QRect(10, 40, 150, 20));
        QCOMPARE(beside->geometry(), QRect(170, 10, 50, 20));
        QCOMPARE(below->geometry(), QRect(120, 70, 50, 20));
        QCOMPARE(frame->geometry(), QRect(10, 10, 230, 100)); // the room on the left: 10
        QCOMPARE(pageNeighbour->geometry(), QRect(250, 10, 50, 20));
        QCOMPARE(page.width(), 400); // it had room enough

        widenLinedUp({{a, 120}}); // wide enough already: nothing moves
        QCOMPARE(a->width(), 150);
        QCOMPARE(beside->x(), 170);
    }

    // A box is at least as wide as its title, so that a short question does not leave the
    // window manager to cut the title ("7380-...mark").
    void messageBoxHoldsItsTitle() {
        const PromptHandler previous = setPromptHandler({});
        installMessageBoxPrompts();
        QString title;
        int width = 0;
        int titleNeeds = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // The title in bold beside an icon and three buttons as wide as a title bar is
            // high (the bold text's height and a few pixels).
            titleNeeds = metrics.horizontalAdvance(title) + 4 * (metrics.height() + 6);
            box->button(QMessageBox::No)->click();
        });
        const bool yes = AskYesNo(QStringLiteral("Go Interactive? "));
        setPromptHandler(previous);
        QVERIFY(!yes);
        QCOMPARE(title, QString("7380-Quillomark"));
        QVERIFY2(width >= titleNeeds, qPrintable(QString("%1 < %2").arg(width).arg(titleNeeds)));
    }

    // Escape and the frame's close leave a Yes/No question open: only Yes or No answers it
    // ("Save Changes before Exit?" must not take an Escape for No). Other boxes still close
    // with Escape, as their OK or Cancel.
    void questionIsAnsweredOnlyByItsButtons_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes/No") << int(PromptButtons::YesNo) << true << int(PromptAnswer::Yes);
        QTest::newRow("OK") << int(PromptButtons::Ok) << false << int(PromptAnswer::Ok);
        QTest::newRow("Yes/No/Cancel")
            << int(PromptButtons::YesNoCancel) << false << int(PromptAnswer::Cancel);
    }
    void questionIsAnsweredOnlyByItsButtons() {
        QFETCH(int, buttons);
        QFETCH(bool, stillOpen);
        QFETCH(int, answer);
        const PromptHandler previous = setPromptHandler({});
        installMessageBoxPrompts();
        bool openAfterEscape = false;
        bool openAfterClose = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_Escape);
            openAfterEscape = box->isVisible();
            if (!openAfterEscape) return;
            box->close();
            openAfterClose = box->isVisible();
            box->button(QMessageBox::Yes)->click();
        });
        const PromptAnswer given = showPrompt(
            {QStringLiteral("Save Changes before Exit?"), PromptButtons(buttons), {}, {}});
        setPromptHandler(previous);
        QCOMPARE(openAfterEscape, stillOpen);
        QCOMPARE(openAfterClose, stillOpen);
        QCOMPARE(int(given), answer);
    }

    // A box shows its text as given, whatever it holds: a path or a device's answer with
    // markup in it opens no file it names, loses no tags and keeps its line breaks. So do
    // Qt's own boxes (a file dialog's question names the file picked).
    void messageBoxShowsItsTextAsGiven_data() {
        QTest::addColumn<QString>("text"); // %1: a file the text names (watched)
        QTest::addColumn<bool>("qtOwn");   // a box Qt makes itself
        const QString image =
            QStringLiteral("Default file /tmp/<img src=%1>.qmk was not found.\r\nBrowse for it?");
        const QString bold = QStringLiteral("<b>bold</b>\r\nsecond line");
        QTest::newRow("image tag") << image << false;
        QTest::newRow("bold tags") << bold << false;
        QTest::newRow("plain") << QStringLiteral("File %1 was not found.\r\nsecond line") << false;
        QTest::newRow("image tag, Qt's own box") << image << true;
        QTest::newRow("bold tags, Qt's own box") << bold << true;
    }
    void messageBoxShowsItsTextAsGiven() {
        QFETCH(QString, text);
        QFETCH(bool, qtOwn);
        WatchedFile picture;
        QVERIFY(picture.ready());
        if (text.contains(QStringLiteral("%1"))) text = text.arg(picture.path());

        const PromptHandler previous = setPromptHandler({});
        installMessageBoxPrompts();
        QString boxText;
        QString labelText;
        int labelHeight = 0;
        int lineHeight = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            box->grab(); // laid out and painted
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            boxText = box->text();
            labelText = label ? label->text() : QString();
            labelHeight = label ? label->sizeHint().height() : 0;
            lineHeight = box->fontMetrics().height();
            box->button(QMessageBox::Ok)->click();
        });
        if (qtOwn)
            QMessageBox::warning(nullptr, QString(), text);
        else
            MsgBox(text);
        setPromptHandler(previous);
        QCOMPARE(picture.opens(), 0);
        QCOMPARE(boxText, text);
        QCOMPARE(labelText, text);
        QVERIFY2(labelHeight >= 2 * lineHeight,
                 qPrintable(QString("%1 < 2 × %2").arg(labelHeight).arg(lineHeight)));
        QVERIFY(picture.seesAnOpen());
    }

    // Qt's file dialog shows the path of each folder in its side list as a tooltip, and keeps
    // the list in its own settings for every later dialog. A folder whose path holds markup,
    // dropped there once, is shown as it is named when the pointer rests on it in a later Open
    // dialog: no file a tag names is opened, no tag is taken as formatting.
    void sideListTooltipShowsThePathAsGiven_data() {
        QTest::addColumn<QString>("folderName"); // %1: a file the name names (watched)
        QTest::newRow("image tag") << QStringLiteral("<img src=%1>");
        QTest::newRow("bold tags") << QStringLiteral("<b>bold</b>");
    }
    void sideListTooltipShowsThePathAsGiven() {
        QFETCH(QString, folderName);
        WatchedFile picture;
        QVERIFY(picture.ready());
        QTemporaryDir base;
        if (folderName.contains(QStringLiteral("%1"))) folderName = folderName.arg(picture.path());
        const QString folder = base.filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QUrl folderUrl = QUrl::fromLocalFile(folder);

        const FileDialogHandler previous = setFileDialogHandler({});
        installFileDialogs();
        const auto openDialog = [&](const std::function<void(QFileDialog&, QListView&)>& use) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* sideList = dialog ? dialog->findChild<QListView*>("sidebar") : nullptr;
                if (sideList) use(*dialog, *sideList);
                if (dialog) dialog->reject();
            });
            showFileDialog({FileDialogKind::Open, base.path(), QString(), QString()});
        };

        openDialog([&](QFileDialog&, QListView& sideList) {
            QMimeData dropped;
            dropped.setUrls({folderUrl});
            sideList.model()->dropMimeData(&dropped, Qt::CopyAction, sideList.model()->rowCount(),
                                           0, QModelIndex());
        });
        bool restored = false;
        QString tipText;
        QString tipReads;
        openDialog([&](QFileDialog& dialog, QListView& sideList) {
            restored = dialog.sidebarUrls().contains(folderUrl);
            const int row = int(dialog.sidebarUrls().indexOf(folderUrl));
            if (row < 0) return;
            dialog.grab(); // laid out, so the entry has its place
            const QPoint at = sideList.visualRect(sideList.model()->index(row, 0)).center();
            QHelpEvent rest(QEvent::ToolTip, at, sideList.viewport()->mapToGlobal(at));
            QApplication::sendEvent(sideList.viewport(), &rest);
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QStringLiteral("qtooltip_label") && top->isVisible()) {
                    top->grab(); // drawn
                    tipText = QToolTip::text();
                    tipReads = QAccessible::queryAccessibleInterface(top)->text(QAccessible::Name);
                }
            QToolTip::hideText();
        });
        setFileDialogHandler(previous);
        QVERIFY(restored);
        QCOMPARE(picture.opens(), 0);
        QCOMPARE(tipText, QDir::toNativeSeparators(folder));
        QCOMPARE(tipReads, tipText);
        QVERIFY(picture.seesAnOpen());
    }

    // Every label the main window and its dialogs make is plain text, however it was made: a
    // caption from a file, the reference database or the device is never read as markup.
    void windowsMakePlainTextLabels() {
        MainWindowParameterHost host(*w);
        FrmEditParameters add(host, w.get());
        FrmDeleteParameter remove(host, w.get());
        FrmAbout::open(*w);
        QPointer<FrmAbout> about = FrmAbout::loaded();
        QVERIFY(about);
        QStringList notPlain;
        int labels = 0;
        for (QWidget* window : std::initializer_list<QWidget*>{w.get(), &add, &remove, about}) {
            window->ensurePolished();
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                ++labels;
                if (label->textFormat() != Qt::PlainText) notPlain << label->objectName();
            }
        }
        about->done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(notPlain.isEmpty(), qPrintable(notPlain.join(QStringLiteral(", "))));
        QVERIFY(labels > 50);
    }
};

QM_UI_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
