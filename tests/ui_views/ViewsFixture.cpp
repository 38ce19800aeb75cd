/*
 * Records, as text entries in order, each change that raises a handler on the main window's
 * controls. The constructor hooks each list, check box and spin control by its signal, naming
 * indexed ones through elementName. Each entry is "name=value", with the value read from the
 * control when the signal fires, so it shows the state after the change. Window rows that exist at
 * construction are followed at once and later ones through windowRowCreated, so the log must be
 * built before the fill to see every write.
 */
#include "ViewsFixture.h"

#include "ui/controls/Visibility.h"

namespace qm::test {

namespace {
// Turns an array name and an index into the indexed name the tests expect, such as "comTB(0)".
QString named(const char* array, int i) {
    return elementName(QString::fromLatin1(array), i);
}
} // namespace

EventLog::EventLog(FrmStart& f) : f_(f) {
    // Each helper connects with the control itself as context, so the connection ends when that
    // control is destroyed.
    const auto list = [this](ComboList* c, const QString& name) {
        QObject::connect(c, &ComboList::selectionClicked, c, [this, c, name] {
            // listIndex is read inside the handler, so a click that leaves the list empty would
            // log -1.
            entries << name + QLatin1Char('=') + QString::number(c->listIndex());
        });
    };
    const auto box = [this](CheckBox* c, const QString& name) {
        QObject::connect(c, &CheckBox::valueClicked, c, [this, c, name] {
            entries << name + QLatin1Char('=') + QString::number(c->value());
        });
    };
    const auto spin = [this](UpDown* u, const QString& name) {
        QObject::connect(u, &UpDown::valueChanged, u, [this, u, name] {
            entries << name + QLatin1Char('=') + QString::number(u->value());
        });
    };
    list(f.comVS, QStringLiteral("comVS"));
    // Indices 0 to 4 inclusive: five controls per output and window array.
    for (int k = 0; k <= 4; ++k) {
        list(f.outputs.comTB[k], named("comTB", k));
        list(f.outputs.ComUB[k], named("ComUB", k));
        list(f.windows.ComWin[k], named("ComWin", k));
    }
    // Only indices 0 to 2 of the down-converter lists are followed.
    for (int k = 0; k <= 2; ++k)
        list(f.downConverter.ComDownConv[k], named("ComDownConv", k));
    for (const auto& [c, name] : {std::pair{f.outputs.chVITC, "chVITC"},
                                  {f.outputs.chDups, "chDups"},
                                  {f.outputs.chSync, "chSync"},
                                  {f.outputs.chEnable, "chEnable"},
                                  {f.windows.chPrev, "chPrev"}})
        box(c, QString::fromLatin1(name));
    // Only these six indices of upVitc1 are hooked; writes to indices 0 and 4 never appear in the
    // log.
    for (const int k : {1, 2, 3, 5, 6, 7})
        spin(f.outputs.upVitc1[k], named("upVitc1", k));
    spin(f.outputs.UpDown1, QStringLiteral("UpDown1"));
    spin(f.windows.UDDur, QStringLiteral("UDDur"));
    // A click on a disabled option still logs, marked " disabled", which the fill test expects as
    // "oVITC(1) disabled".
    QObject::connect(f.oVITC, &OptionGroup::optionClicked, f.oVITC, [this](int i) {
        entries << named("oVITC", i) + ((*f_.oVITC)[i]->isEnabled() ? "" : " disabled");
    });
    QObject::connect(f.oView, &OptionGroup::optionClicked, f.oView,
                     [this](int i) { entries << named("oView", i); });
    QObject::connect(f.windows.tWinMess, &QLineEdit::textChanged, f.windows.tWinMess,
                     [this] { entries << QStringLiteral("tWinMess"); });
    QObject::connect(f.parameters.bClass, &QPushButton::clicked, f.parameters.bClass,
                     [this] { entries << QStringLiteral("bClass"); });
    // Rows already built are hooked here; rows added later arrive through windowRowCreated below.
    for (int i = 0; i < f.windows.windowRows.count(); ++i)
        followWindowRow(i);
    QObject::connect(&f, &FrmStart::windowRowCreated, &f, [this](int i) { followWindowRow(i); });
    // The value is read back from the parameters page by row index when the grid signals.
    QObject::connect(&f.parameters.grid, &ParameterGrid::udValChanged, &f, [this](int i) {
        entries << named("udVal", i) + QLatin1Char('=') +
                       QString::number(f_.parameters.udVal(i).value());
    });
}

// Hooks row i's five check boxes and two spin controls, with names carrying the row index. Calling
// it twice for one row would log each change twice.
void EventLog::followWindowRow(int i) {
    const WindowRow& row = f_.windows.windowRows[i];
    for (const auto& [c, array] : {std::pair{row.chSlate, "chSlate"},
                                   {row.chOnOff, "chOnOff"},
                                   {row.chField, "chField"},
                                   {row.chSym, "chSym"},
                                   {row.chDblSize, "chDblSize"}}) {
        // A plain local the lambda can capture by value.
        CheckBox* box = c;
        const QString name = named(array, i);
        QObject::connect(box, &CheckBox::valueClicked, box, [this, box, name] {
            entries << name + QLatin1Char('=') + QString::number(box->value());
        });
    }
    for (const auto& [u, array] : {std::pair{row.udVer, "udVer"}, {row.udHor, "udHor"}}) {
        UpDown* spin = u;
        const QString name = named(array, i);
        QObject::connect(spin, &UpDown::valueChanged, spin, [this, spin, name] {
            entries << name + QLatin1Char('=') + QString::number(spin->value());
        });
    }
}

} // namespace qm::test
