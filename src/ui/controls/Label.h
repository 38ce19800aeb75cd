#pragma once

#include <QLabel>

// A label whose width can follow its caption (AutoSize), keeping its left edge and height.
// captionChanged() tells the controls named after it (a row's editors) that it changed.

namespace qm {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

signals:
    void captionChanged();

private:
    void fitWidth();

    bool autoSize_ = false;
};

} // namespace qm
