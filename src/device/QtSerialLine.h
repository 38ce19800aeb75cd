#pragma once

#include "SerialLine.h"

#include <QSerialPort>

// The serial line on QSerialPort: 57600 baud, 8N1, no flow control, raw binary. The port
// number maps to a system name through ComPortName. A ResourceError or ReadError (device
// unplugged, pseudo-terminal master gone) closes the port at once and reports
// comEventPortLost once.

namespace qm {

class QtSerialLine : public SerialLine {
    Q_OBJECT
public:
    explicit QtSerialLine(QObject* parent = nullptr);
    ~QtSerialLine() override;

    bool open(QString* error = nullptr) override;
    void close() override;
    bool isOpen() const override;
    void Output(const QByteArray& bytes) override;
    qint64 OutBufferCount() const override;
    qint64 InBufferCount() const override;
    qint64 BytesUnread() const override;
    QByteArray Input(qint64 max) override;
    QByteArray Peek(qint64 max) const override;
    void discardInput() override;

    // The system name the last open used.
    QString portName() const { return port_.portName(); }

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    bool lost_ = false;
    QString lastError_;
};

} // namespace qm
