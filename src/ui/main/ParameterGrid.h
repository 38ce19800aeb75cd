#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <vector>

// The parameter grid's rows as data. Row i is element i of the six control arrays `lClass`,
// `lParam`, `lDesc` (labels), `tVal` (the value's text box), `udVal` (the value's spin
// control) and `lPara2` (the separator under the row); it shows record i of `ParameterList`.
// A configuration may hold tens of thousands of parameters, far too many rows to give each
// its own six widgets, so the rows live here, with every property the program's procedures
// read or write (captions, texts, spin value and range, tops, separator ends, visibility),
// and the Parameters page binds a few widgets to the rows in view (ParameterGridView).
//
// Read and write row i through the accessors named after the arrays, as the procedures name
// the controls: `grid.lClass(i).caption()`, `grid.udVal(i).setValue(v)`, `grid.lPara2(i).y1()`.
// An element that does not exist is a run-time failure (number 9), as for any control array.
// Element 0 always exists; created elements are hidden copies of element 0 as it is then;
// elements are removed from the top. Positions are pixels inside the row panel `pParIn`.
//
// Writing a spin value that differs from the current one raises udValChanged(i) at once,
// nested in the writer, as an operator's arrow click does: the main window runs `udVal_Change`.

namespace qm {

// The spin range of a parameter value: the record's Value is a qint16.
inline constexpr qint32 ParameterValueMin = -32768;
inline constexpr qint32 ParameterValueMax = 32767;

// The grid's gaps in pixels: a shown row stands this far below the separator of the row shown
// before it, and its separator this far below its value box; the row panel ends
// ParameterPanelFoot below the last shown separator.
inline constexpr int ParameterRowGap = 7;
inline constexpr int ParameterPanelFoot = 20;
// After a rebuild of the grid the column lines reach this far below the row panel.
inline constexpr int ParameterDividerOverhang = 200;

// Rows of classes 1 and 25 are never shown. The class caption is compared as text: "250" and
// "125" show.
inline bool IsHiddenClassCaption(const QString& caption) {
    return caption == QLatin1String("1") || caption == QLatin1String("25");
}

// The controls of a row, in the arrays' order of creation.
enum class GridControl { lClass, lParam, lDesc, tVal, udVal, lPara2 };

// What the six controls of one row hold.
struct ParameterGridRow {
    QString classCaption;       // lClass
    QString parameterCaption;   // lParam
    QString descriptionCaption; // lDesc
    QString valueText;          // tVal
    qint32 value = 0;           // udVal
    qint32 minimum = 0;
    qint32 maximum = 10;
    // The labels, the text box and the spin control of a row always stand at one top: every
    // procedure that places a row gives the five the same top.
    int top = 0;
    int separatorY1 = 0; // lPara2
    int separatorY2 = 0;
    std::array<bool, 6> shown{}; // by GridControl
    QColor descriptionBack;      // lDesc's background while highlighted; invalid: plain

    bool anyShown() const {
        for (const bool s : shown)
            if (s) return true;
        return false;
    }
};

class ParameterGrid;

// Element i of one of the arrays (made by the grid's accessors): its visibility.
class GridElement {
public:
    GridElement(ParameterGrid* grid, int index, GridControl control)
        : grid_(grid), index_(index), control_(control) {}
    int index() const { return index_; }
    bool shown() const;
    void setShown(bool shown);

protected:
    ParameterGridRow& row() const;
    void changed(bool layout) const;

    ParameterGrid* grid_;
    int index_;
    GridControl control_;
};

// Element i of `lClass`, `lParam`, `lDesc`, `tVal` or `udVal`: its place (left, width and
// height as designed; the top is the row's).
class GridBox : public GridElement {
public:
    using GridElement::GridElement;
    int x() const;
    int y() const { return row().top; }
    int width() const;
    int height() const;
    void setTop(int top);
};

class GridLabel : public GridBox {
public:
    using GridBox::GridBox;
    QString caption() const;
    void setCaption(const QString& caption);
};

// `tVal`(i): only code writes its text; a value the operator types there goes to `udVal`(i).
class GridTextBox : public GridBox {
public:
    using GridBox::GridBox;
    QString text() const { return row().valueText; }
    void setText(const QString& text);
};

// `udVal`(i). Changing the minimum or maximum neither clamps the value nor raises anything.
class GridSpin : public GridBox {
public:
    using GridBox::GridBox;
    qint32 value() const { return row().value; }
    void setValue(qint32 value);
    qint32 min() const { return row().minimum; }
    void setMin(qint32 min);
    qint32 max() const { return row().maximum; }
    void setMax(qint32 max);
};

// `lPara2`(i): a horizontal line across the panel (x as designed) at its two ends' heights.
class GridLine : public GridElement {
public:
    using GridElement::GridElement;
    int y1() const { return row().separatorY1; }
    void setY1(int y);
    int y2() const { return row().separatorY2; }
    void setY2(int y);
};

// A row's spin control over the parameter range, then its value (which raises the row's change
// handling when it differs).
inline void SetParameterSpin(GridSpin spin, qint32 value) {
    spin.setMin(ParameterValueMin);
    spin.setMax(ParameterValueMax);
    spin.setValue(value);
}

class ParameterGrid : public QObject {
    Q_OBJECT
public:
    // Row 0 as designed, in pixels inside the row panel: each box's place, the separator's
    // ends. Every created row copies these lefts, widths and heights.
    struct Design {
        QRect lClass, lParam, lDesc, tVal, udVal;
        int lineX1 = 0;
        int lineX2 = 0;
        int lineY = 0;
    };

    explicit ParameterGrid(QObject* parent = nullptr);

    // Row 0 takes the designed places, shown, with empty texts and the value 0.
    void setDesign(const Design& design);
    const Design& design() const { return design_; }

    // ---- the arrays ------------------------------------------------------------------
    int count() const { return static_cast<int>(rows_.size()); }
    int ubound() const { return count() - 1; } // the highest row index
    // Creates element count() of the six arrays: a hidden copy of element 0.
    void create();
    // Removes elements from the top until `n` remain (at least element 0).
    void truncate(int n);

    GridLabel lClass(int i) { return GridLabel(this, i, GridControl::lClass); }
    GridLabel lParam(int i) { return GridLabel(this, i, GridControl::lParam); }
    GridLabel lDesc(int i) { return GridLabel(this, i, GridControl::lDesc); }
    GridTextBox tVal(int i) { return GridTextBox(this, i, GridControl::tVal); }
    GridSpin udVal(int i) { return GridSpin(this, i, GridControl::udVal); }
    GridLine lPara2(int i) { return GridLine(this, i, GridControl::lPara2); }

    // Row i whole (a run-time failure when it does not exist).
    const ParameterGridRow& row(int i) const;
    // The highlight of `lDesc`(i) while Send Setup sends its parameter.
    void setDescriptionBack(int i, const QColor& colour);

    // ---- what the view follows -----------------------------------------------------------
    // Counts every change of a top, a separator, a visibility or the number of rows.
    quint64 layoutVersion() const { return layoutVersion_; }
    // Called after any property of row `i` changed.
    std::function<void(int)> onRowChanged;
    // Called after a top, a separator, a visibility or the number of rows changed.
    std::function<void()> onLayoutChanged;

signals:
    // `udVal`(index)'s value changed, by code or by the operator.
    void udValChanged(int index);

private:
    friend class GridElement;
    friend class GridBox;
    ParameterGridRow& at(int i);
    QRect designedBox(GridControl control) const;
    void changed(int i, bool layout);

    Design design_;
    std::vector<ParameterGridRow> rows_;
    quint64 layoutVersion_ = 0;
};

} // namespace qm
