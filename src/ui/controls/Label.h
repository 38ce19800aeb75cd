#pragma once

#include <QLabel>

// A label whose width can follow its caption (AutoSize), keeping its left edge and height.

namespace qm {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    void setCaption(const QString& caption);
    QString caption() const { return text(); }

private:
    void fitWidth();

    bool autoSize_ = false;
};

} // namespace qm
