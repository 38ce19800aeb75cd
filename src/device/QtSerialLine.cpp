#include "QtSerialLine.h"

#include "platform/SettingsStore.h"

#include <QMetaObject>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace qm {

QString DefaultComPortName(int number) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

QString ComPortName(int number) {
    return GetSetting(PortsSection, QStringLiteral("Com%1").arg(number),
                      DefaultComPortName(number));
}

int SettingsComPort() {
    const QString stored = GetSetting(WindowSection, QStringLiteral("Comm"), QStringLiteral("1"));
    for (int number = 1; number <= 4; ++number)
        if (stored == QString::number(number)) return number;
    return 1;
}

QtSerialLine::QtSerialLine(QObject* parent) : SerialLine(parent) {
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit OnComm(comEvReceive); });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLine::onError);
}

QtSerialLine::~QtSerialLine() {
    port_.close();
}

bool QtSerialLine::open(QString* error) {
    if (port_.isOpen()) return true;
    const int number = CommPort();
    if (number < 1 || number > 16) {
        if (error) *error = QStringLiteral("no such serial port");
        return false;
    }
    lost_ = false;
    lastError_.clear();
    port_.setPortName(ComPortName(number));
    port_.setBaudRate(QSerialPort::Baud57600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error) *error = lastError_.isEmpty() ? port_.errorString() : lastError_;
        port_.clearError();
        return false;
    }
    port_.clearError();
    return true;
}

void QtSerialLine::close() {
    if (port_.isOpen()) port_.close();
    port_.clearError();
}

bool QtSerialLine::isOpen() const {
    return port_.isOpen();
}

void QtSerialLine::Output(const QByteArray& bytes) {
    if (!port_.isOpen()) return;
    QByteArray rest = bytes;
#ifdef Q_OS_UNIX
    // A frame is a few dozen bytes and the system takes it whole: write it to the port
    // ourselves. QSerialPort's own write would switch its write notifier on and off around
    // it, two more event-loop passes with a wake-up each for every command sent.
    if (port_.bytesToWrite() == 0) {
        ssize_t written;
        do
            written = ::write(int(port_.handle()), rest.constData(), size_t(rest.size()));
        while (written < 0 && errno == EINTR);
        if (written > 0) rest.remove(0, qsizetype(written));
    }
#endif
    if (rest.isEmpty()) return;
    // What the system did not take goes through QSerialPort, handed over now rather than at
    // the next event-loop pass.
    port_.write(rest);
    port_.flush();
}

qint64 QtSerialLine::OutBufferCount() const {
    return port_.isOpen() ? port_.bytesToWrite() : 0;
}

qint64 QtSerialLine::InBufferCount() const {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

qint64 QtSerialLine::BytesUnread() const {
    if (!port_.isOpen()) return 0;
#ifdef Q_OS_UNIX
    int count = 0;
    if (::ioctl(int(port_.handle()), FIONREAD, &count) == 0) return count;
#endif
    return 1; // unknown: as if something were there
}

QByteArray QtSerialLine::Input(qint64 max) {
    if (!port_.isOpen() || max <= 0) return {};
    return port_.read(max);
}

QByteArray QtSerialLine::Peek(qint64 max) const {
    if (!port_.isOpen() || max <= 0) return {};
    return const_cast<QSerialPort&>(port_).peek(max);
}

void QtSerialLine::discardInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll(); // what QSerialPort had already taken in
}

void QtSerialLine::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) return;
    lastError_ = port_.errorString();
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
        // The device vanished (an unplugged adapter gives ResourceError; a pseudo-terminal
        // whose master closed gives ReadError, EIO, in Qt 6.4). QSerialPort reports it
        // again and again while the port stays open: close at the first one, and report
        // it once, outside QSerialPort's own notification.
        if (port_.isOpen()) port_.close();
        port_.clearError();
        if (!lost_) {
            lost_ = true;
            QMetaObject::invokeMethod(
                this, [this] { emit OnComm(comEventPortLost); }, Qt::QueuedConnection);
        }
        return;
    }
    // Anything else (a DTR/RTS setter refused by a pseudo-terminal, a read or write
    // error the next exchange will notice) is harmless here.
    port_.clearError();
}

} // namespace qm
