#pragma once

#include "ParameterGrid.h"
#include "Rows.h"
#include "ui/controls/SpinEntry.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <vector>

class QScrollBar;

// Shows the rows of the parameter grid (ParameterGrid) on the Parameters page: a few sets of
// row widgets are bound to the rows that stand in the panel's view (and one row's pitch above
// and below it) and re-bound as the panel scrolls or the rows move, so that a list of any
// length costs a handful of widgets. A set shows its row exactly as the grid holds it; an
// operator's arrow click writes the row's spin value in the grid, which runs its change
// handling as a write from code does.
//
// The panel scroller shared with the window rows (PanelScroller) makes the mouse wheel over
// the rows scroll the panel as over the scroll bar, and keyboard focus that moves into a row
// out of view scroll it into view; Tab walks the bound rows in row order, and one row beyond
// each edge of the view is bound, so Tab reaches the row after the last one in sight. Each
// editor carries an accessible name that names its parameter. A value typed into the value's
// text box, in the display base of the moment, applies through the row's spin control as the
// other number boxes do (SpinEntry): it runs the row's change handling as an arrow click does.

namespace qm {

class Panel;

class ParameterGridView : public QObject {
    Q_OBJECT
public:
    // `designed`: the row widgets drawn in the design, which become the first set. `rows`: the
    // panel they stand in (`pParIn`), moved up and down inside `view` (`pParOut`) under its
    // `header` strip by `scrollBar` (`VScroll2`). `valueBase`: the base the value texts are
    // shown in, in which typed values are read.
    ParameterGridView(ParameterGrid& grid, const ParameterRowWidgets& designed, Panel* rows,
                      QWidget* view, QWidget* header, QScrollBar* scrollBar,
                      SpinEntry::BaseSource valueBase);
    ~ParameterGridView() override;

    // Binds the rows in view now. Changes to the rows' places are followed on the next pass of
    // the event loop; a scroll is followed at once through this.
    void refresh();

    // A value the operator has typed into a row's value box and not yet applied is applied to
    // that row, in the base it was typed in. Called before the base changes or the rows are
    // laid out again, when the typing would otherwise be read in another base or lost.
    void applyTyping();

    // The widgets showing row `i`, or nullptr while the row is not bound.
    const ParameterRowWidgets* widgetsOf(int i) const;
    int boundRows() const;

    // The accessible name of a row's value editors: "Value, parameter 3/7 Gain".
    static QString valueName(const ParameterGridRow& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowSet {
        ParameterRowWidgets widgets;
        int row = -1;               // the row shown, -1 when free
        QColor back;                // the description's background as last shown
        SpinEntry* entry = nullptr; // typing into the value's text box
    };

    void scheduleRefresh();
    void rebuildIndex();
    std::vector<int> rowsBetween(int top, int bottom) const;
    int addSet();
    void connectSet(int k);
    void show(RowSet& set);
    void release(RowSet& set);
    bool hasFocus(const RowSet& set) const;
    void chainTabOrder();
    // The vertical extent of a row's shown controls, in the panel's pixels.
    std::pair<int, int> extent(const ParameterGridRow& row) const;

    ParameterGrid& grid_;
    SpinEntry::BaseSource valueBase_;
    Panel* rows_;
    QWidget* view_;
    std::vector<RowSet> sets_;
    QPalette plainDescription_;

    // Shown rows by the top of their extent: (top, bottom, row), and the tallest extent.
    struct Band {
        int top;
        int bottom;
        int row;
    };
    std::vector<Band> bands_;
    int tallestBand_ = 0;
    quint64 indexedVersion_ = ~quint64(0);

    bool refreshPending_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
};

} // namespace qm
