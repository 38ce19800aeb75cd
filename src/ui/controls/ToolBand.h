#pragma once

#include <QVector>
#include <QWidget>

// The window's tool band: bands placed left to right that wrap onto a further row when the
// band is too narrow. Its height follows the rows; a change of height is reported in twips.

namespace qm {

class ToolBand : public QWidget {
    Q_OBJECT
public:
    explicit ToolBand(QWidget* parent = nullptr);

    // Adds a band (a child widget of its own fixed size) after the others.
    void addBand(QWidget* band);

signals:
    void heightChanged(float heightTwips);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QVector<QWidget*> bands_;
    bool arranging_ = false;
};

} // namespace qm
