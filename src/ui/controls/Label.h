#pragma once

#include <QLabel>

// A label whose width can follow its caption (AutoSize), keeping its left edge and height.
// captionChanged() tells the controls named after it (a row's editors) that it changed. The
// caption is plain text, whatever it holds, as every label's is (PlainText.h).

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
    // What the width was last fitted to: measuring a text costs more than the rest of a
    // caption change, and a caption is often written again unchanged (a grid row shown anew).
    QString fittedText_;
    QFont fittedFont_;
    int fittedWidth_ = -1;
};

} // namespace qm
