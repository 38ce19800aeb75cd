#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The serial communications control `ComP1` as the link uses it (the platform's
// interfaces): a port number, open and close, one binary write, byte-wise binary reads,
// the waiting input and output counts, the discarding of waiting input, and the
// communication event `OnComm` with its code. The real one (QtSerialLine) runs QSerialPort at
// 57600 baud, 8 data bits, no parity, 1 stop bit; unit tests use an in-process fake.

namespace qm {

// `CommEvent` codes of the control.
enum CommEvent : int {
    comEvReceive = 2,        // data received
    comEventCTSTO = 1002,    // clear-to-send timeout (also: the port stalled)
    comEventFrame = 1004,    // framing error
    comEventRxOver = 1008,   // receive buffer overflow
    comEventPortLost = 2001, // not one of the control's: the port vanished (adapter unplugged)
};

class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `CommPort`: the port number 1 to 4 the next open uses.
    int CommPort() const { return commPort_; }
    void setCommPort(int number) { commPort_ = number; }

    // Opens port `CommPort` (`PortOpen` becomes true). False when the port cannot be opened
    // (absent, taken); `error` then holds the system's reason ("No such file or directory").
    virtual bool open(QString* error = nullptr) = 0;
    // Closes the port (`PortOpen` becomes false). Waiting input and output are dropped.
    virtual void close() = 0;
    // `PortOpen`: whether the port is open.
    virtual bool isOpen() const = 0;

    // `Output`: queues the bytes for one write; they leave from the event loop.
    virtual void Output(const QByteArray& bytes) = 0;
    // `OutBufferCount`: bytes not yet handed to the system.
    virtual qint64 OutBufferCount() const = 0;

    // `InBufferCount`: bytes received and not yet read.
    virtual qint64 InBufferCount() const = 0;
    // `Input`: reads up to `max` waiting bytes.
    virtual QByteArray Input(qint64 max) = 0;
    // The first `max` waiting bytes, left waiting.
    virtual QByteArray Peek(qint64 max) const = 0;
    // Bytes the system holds for the port that have not reached `InBufferCount` yet: they come
    // in at the next pass of the event loop.
    virtual qint64 BytesUnread() const { return 0; }
    // Discards every waiting byte (`InBufferCount` becomes 0).
    virtual void discardInput() = 0;

signals:
    // The communication event: comEvReceive when bytes arrived; comEventPortLost once when
    // the port vanished while open (the port is closed by then).
    void OnComm(int commEvent);

private:
    int commPort_ = 1;
};

// System port name of "Com<number>": the settings store's section "Ports", key
// "Com<number>", else /dev/ttyS<number-1> on Linux and COM<number> on Windows.
QString ComPortName(int number);
QString DefaultComPortName(int number);
// The port the settings choose: the number stored under "Comm" in section "Window" when it is
// exactly "1" to "4", else 1 (the key's default).
int SettingsComPort();

} // namespace qm
