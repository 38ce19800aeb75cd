// The parameter dialogs in interactive mode, against the simulated 7380: interactive mode goes
// on around them, an added parameter's row sends that parameter and no other, and the grid's
// rebuild after a deletion sends only parameters still in the list, with their own values.
#include "InteractiveFixture.h"
#include "device/Commands.h"
#include "ui/main/FrmDeleteParameter.h"
#include "ui/main/FrmEditParameters.h"
#include "ui/main/ParameterMaintenance.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace qm;
using namespace qm::test;

class InteractiveParametersTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    static QByteArray parameterFrame(const ParameterRecord& r) {
        return framed(SetParameterCommand(r.Parameter, r.Class, r.Value));
    }

private slots:
    void initTestCase() {
        useShortTimings();
        // A parameter's send waits out its whole acknowledgement time, and a rebuild sends
        // several: shorter still, for the simulator answers at once.
        uiTimings().link.dPauseAfterId = 120;
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    void addThenDelete() {
        rig.loadInteractive();
        MainWindowParameterHost host(w());
        {
            FrmEditParameters add(host, &w());
            add.txtClass->setText("9");
            add.txtParameter->setText("39");
            add.txtDescription->setText("Added");
            add.txtValue->setText("17");
            add.cmdUpdate->click();
        }
        QCOMPARE(rig.boxes, QStringList{"The new parameter has been added to this configuration."});
        const QList<QByteArray> added = rig.framesAfter();
        QVERIFY(!added.isEmpty());
        for (const QByteArray& frame : added)
            QCOMPARE(frame, parameterFrame(ParameterRecord{9, 39, "Added", 17, 0}));
        QVERIFY(w().mnuInter->checked());

        rig.sim.clearRecord();
        rig.boxes.clear();
        FrmDeleteParameter remove(host, &w());
        QCOMPARE(remove.lstParameter->topLevelItemCount(), 1);
        remove.lstParameter->setCurrentItem(remove.lstParameter->topLevelItem(0));
        remove.Command2->click();
        QCOMPARE(rig.boxes, QStringList{"The Parameter entry has been deleted"});
        QList<QByteArray> expected;
        for (const ParameterRecord& r : state().ParameterList)
            expected << parameterFrame(r);
        for (const QByteArray& frame : rig.framesAfter())
            QVERIFY2(expected.contains(frame), frame.toHex().constData());
        QVERIFY(w().mnuInter->checked());
    }
};

QM_UI_TEST_MAIN(InteractiveParametersTest)
#include "tst_interactive_parameters.moc"
