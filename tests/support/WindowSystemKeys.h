#pragma once

// Test support for typing as a real keyboard types: each key's press and release joins the
// window system's queue and reaches the widget with the keyboard focus whenever the event
// loop next takes it. Tests that use it link Qt6::GuiPrivate.

#include <QChar>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace qm::test {

// Digits typed into the window `window` (its focus widget takes them).
inline void typeDigitsThroughWindowSystem(QWidget* window, const QString& digits) {
    QWindow* handle = window->windowHandle();
    for (const QChar c : digits)
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, type, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
}

// One key, pressed and released, with `modifiers` held (Alt+O opens the Options menu).
inline void keyThroughWindowSystem(QWidget* window, int key,
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                                   const QString& text = {}) {
    QWindow* handle = window->windowHandle();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            handle, type, key, modifiers, text);
}

} // namespace qm::test
