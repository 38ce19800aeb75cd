/*
 * Gives the main window's editors accessible names built from text already on screen, each name
 * being a label's text and what tells the editor apart. nameEditors runs one namer per area of the
 * window, and each namer finds its labels by object name on FrmStart and makes the label the buddy
 * of the first editor it names. Window rows are named from their column header buttons and their
 * row's name label. Each row is named again whenever that label's caption changes, and rows made
 * later are hooked up through windowRowCreated.
 */
#include "AccessibleNames.h"

#include "FrmStart.h"

#include <QAbstractButton>
#include <QLabel>
#include <initializer_list>
#include <utility>

namespace qm {

namespace {

// "Time Bits: " reads as "Time Bits".
QString withoutColon(QString text) {
    // Trimming before the chop keeps a trailing blank from hiding the colon, and trimming after it
    // removes a blank before the colon, so "Bits :" gives "Bits".
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// The caption of the nearest frame around `w` that has one.
QString frameCaption(const QWidget* w) {
    // The search climbs from the nearest parent outward, so the innermost captioned frame wins;
    // frames with an empty caption are passed over, and with none the result is empty.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* frame = qobject_cast<const Frame*>(p); frame && !frame->caption().isEmpty())
            return withoutColon(frame->caption());
    return {};
}

// An empty context adds no ", ", so an editor outside any captioned frame is named by its label
// alone.
QString joined(const QString& label, const QString& context) {
    return context.isEmpty() ? label : label + QStringLiteral(", ") + context;
}

// Names `editors` after the label `labelName` of the window and the frame they stand in; the
// label points at the first of them.
void nameAfterLabel(FrmStart& f, const QString& labelName,
                    std::initializer_list<QWidget*> editors) {
    auto* label = f.findChild<QLabel*>(labelName);
    // Without a label of that object name the editors stay unnamed and no buddy is set.
    if (!label) return;
    for (QWidget* editor : editors)
        editor->setAccessibleName(joined(withoutColon(label->text()), frameCaption(editor)));
    // Every caller passes at least one editor, so begin() is valid; the label's mnemonic focuses
    // this first editor.
    label->setBuddy(*editors.begin());
}

// Names an editor whose frame is its label.
void nameAfterFrame(QWidget* editor) {
    editor->setAccessibleName(frameCaption(editor));
}

// Names an editor that carries its own caption, with its frame.
void nameWithFrame(QAbstractButton* editor) {
    editor->setAccessibleName(joined(editor->text(), frameCaption(editor)));
}

QString nth(const char* array, int index) {
    // The result is the object name nameAfterLabel looks up, built by elementName from the Latin-1
    // array name and the index.
    return elementName(QString::fromLatin1(array), index);
}

void nameToolBand(FrmStart& f) {
    f.tInput->setAccessibleName(QStringLiteral("Byte monitor"));
    nameAfterLabel(f, QStringLiteral("lVideoStandard"), {f.comVS});
    auto* modeLabel = f.findChild<QLabel*>(QStringLiteral("lVITCMode"));
    // With the mode label missing, no option button is named; otherwise each is named "label,
    // option text".
    for (int i = 0; modeLabel && i < f.oVITC->count(); ++i)
        (*f.oVITC)[i]->setAccessibleName(
            joined(withoutColon(modeLabel->text()), (*f.oVITC)[i]->text()));
}

void nameOutputs(FrmStart& f) {
    OutputsPage& o = f.outputs;
    nameAfterLabel(f, QStringLiteral("lInputTimeBits"), {o.comTB[0]});
    nameAfterLabel(f, QStringLiteral("lInputUserBits"), {o.ComUB[0]});
    for (int k = 1; k <= 4; ++k) {
        nameAfterLabel(f, nth("lTimeBits", k), {o.comTB[k]});
        nameAfterLabel(f, nth("lUserBits", k), {o.ComUB[k]});
    }
    // Line n and line n+4 are a line and its duplicate; each label names both the text box and the
    // spin control beside it.
    for (int n = 1; n <= 3; ++n) {
        nameAfterLabel(f, nth("lLine", n), {o.tLineNumber[n], o.upVitc1[n]});
        nameAfterLabel(f, nth("lLine", n + 4), {o.tLineNumber[n + 4], o.upVitc1[n + 4]});
    }
    // Slot 0 of both arrays belongs to the white flag line.
    nameAfterLabel(f, QStringLiteral("lWhiteLine"), {o.tLineNumber[0], o.UpDown1});
    nameWithFrame(o.chEnable);
}

void nameWindowsPage(FrmStart& f) {
    WindowsPage& w = f.windows;
    nameAfterLabel(f, QStringLiteral("lStyle"), {w.ComWin[2]});
    nameAfterLabel(f, QStringLiteral("lFontSize"), {w.ComWin[3]});
    nameAfterLabel(f, QStringLiteral("lSlateMode"), {w.ComWin[1]});
    nameWithFrame(w.chPrev);
    nameAfterLabel(f, QStringLiteral("lDuration"), {f.outputs.tLineNumber[4], w.UDDur});
    nameAfterFrame(w.tWinMess);
}

void nameDownConverter(FrmStart& f) {
    nameAfterFrame(f.windows.ComWin[0]);
    nameAfterFrame(f.downConverter.ComDownConv[0]);
    nameAfterLabel(f, QStringLiteral("lHorizontalFilter"), {f.downConverter.ComDownConv[1]});
    nameAfterLabel(f, QStringLiteral("lVerticalFilter"), {f.downConverter.ComDownConv[2]});
    nameAfterFrame(f.windows.ComWin[4]);
}

// A row's editors by their column header and the row's window.
void nameWindowRow(FrmStart& f, int index) {
    const WindowsPage& page = f.windows;
    const WindowRow& row = page.windowRows[index];
    const QString window = QStringLiteral("window ") + row.lName->caption();
    // The vertical and horizontal headers each name two editors, the text box and its spin
    // control.
    const std::pair<QWidget*, const CommandButton*> columns[] = {{row.chSlate, page.bSlate},
                                                                 {row.chOnOff, page.bOn},
                                                                 {row.chField, page.bField},
                                                                 {row.chSym, page.bSymbol},
                                                                 {row.chDblSize, page.bDblHeight},
                                                                 {row.tVert, page.bVer},
                                                                 {row.udVer, page.bVer},
                                                                 {row.tHor, page.bHor},
                                                                 {row.udHor, page.bHor}};
    for (const auto& [editor, header] : columns)
        editor->setAccessibleName(joined(header->text(), window));
}

void followWindowRow(FrmStart& f, int index) {
    nameWindowRow(f, index);
    // The connection's context object is &f, so it ends when the window is destroyed, and the
    // captured reference is then never used.
    QObject::connect(f.windows.lName(index), &Label::captionChanged, &f,
                     [&f, index] { nameWindowRow(f, index); });
}

} // namespace

void nameEditors(FrmStart& f) {
    nameToolBand(f);
    nameOutputs(f);
    nameWindowsPage(f);
    nameDownConverter(f);
    // Rows that exist now are named here; rows made later are handled by the connection below.
    for (int i = 0; i < f.windows.windowRows.count(); ++i)
        followWindowRow(f, i);
    QObject::connect(&f, &FrmStart::windowRowCreated, &f,
                     [&f](int index) { followWindowRow(f, index); });
}

} // namespace qm
