#include "StatusPanels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace qm {

// A panel's text, left-aligned and clipped to the panel; its size hint does not depend on
// the text.
class PanelText : public QWidget {
    Q_OBJECT
public:
    explicit PanelText(QWidget* parent);
    QString text() const { return text_; }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        update();
        // Nothing to build while no tool listens: the link writes the panels on every command.
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        style()->drawItemText(&p, rect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                              text_, QPalette::WindowText);
    }

private:
    QString text_;
};

namespace {

// Relative widths: handshake, port and input, packets and video (with its picture), identity
// and file messages.
constexpr std::array<int, StatusPanels::PanelCount> PanelStretch = {2, 3, 4, 5};

// What each panel shows, for the tools that read it.
const std::array<const char*, StatusPanels::PanelCount> PanelDescription = {
    "Link handshake", "Port and input video", "Packets and video", "Device identity and files"};

// A panel's text as a label whose name is the text.
class PanelTextAccessible : public QAccessibleWidget {
public:
    explicit PanelTextAccessible(PanelText* text)
        : QAccessibleWidget(text, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<PanelText*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

QAccessibleInterface* panelTextFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PanelText::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new PanelTextAccessible(static_cast<PanelText*>(object));
    return nullptr;
}

} // namespace

PanelText::PanelText(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(panelTextFactory);
        return true;
    }();
    (void)installed;
    setAutoFillBackground(true); // opaque: a new text repaints this panel only
}

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        auto* box = new QFrame(this);
        box->setFrameShape(QFrame::StyledPanel);
        box->setFrameShadow(QFrame::Sunken);
        box->setObjectName(QStringLiteral("StatBarPanel%1").arg(i + 1));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(3);
        panels_[i].picture = new QLabel(box);
        panels_[i].picture->hide();
        panels_[i].text = new PanelText(box);
        panels_[i].text->setObjectName(QStringLiteral("StatBarText%1").arg(i + 1));
        panels_[i].text->setAccessibleDescription(QString::fromLatin1(PanelDescription[i]));
        row->addWidget(panels_[i].picture);
        row->addWidget(panels_[i].text, 1);
        addPermanentWidget(box, PanelStretch[i]);
    }
}

QString StatusPanels::panelText(int panel) const {
    return valid(panel) ? panels_[panel - 1].text->text() : QString();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    if (valid(panel)) panels_[panel - 1].text->setText(text);
}

QPixmap StatusPanels::panelPicture(int panel) const {
    return valid(panel) ? panels_[panel - 1].pixmap : QPixmap();
}

void StatusPanels::setPanelPicture(int panel, const QPixmap& picture) {
    if (!valid(panel)) return;
    Panel& p = panels_[panel - 1];
    p.pixmap = picture;
    p.picture->setPixmap(picture);
    p.picture->setVisible(!picture.isNull());
}

} // namespace qm

#include "StatusPanels.moc"
