#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Reads a file's bytes front to back. A read that would pass the end reads nothing, returns
// zero or empty and marks the cursor failed; every later read fails as well, so a parser
// can read a run of fields and test once. Nothing is allocated or skipped beyond the bytes
// that are really there.

namespace qm {

class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    qint64 position() const { return position_; }
    qint64 left() const { return ok_ ? bytes_.size() - position_ : 0; }

    quint8 byte() {
        if (!take(1)) return 0;
        return quint8(bytes_[position_ - 1]);
    }

    // Most significant byte first.
    quint32 be32() {
        if (!take(4)) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + position_ - 4);
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    }

    QByteArrayView bytes(quint64 count) {
        if (!take(count)) return {};
        return bytes_.sliced(position_ - qint64(count), qint64(count));
    }

    // A BE32 length, then that many bytes.
    QByteArrayView counted() { return bytes(be32()); }

    // Fails unless count items of at least itemSize bytes each fit in the bytes left.
    bool expect(quint64 count, qint64 itemSize) {
        if (ok_ && count > quint64(left() / itemSize)) ok_ = false;
        return ok_;
    }

private:
    bool take(quint64 count) {
        if (!ok_ || count > quint64(bytes_.size() - position_)) {
            ok_ = false;
            return false;
        }
        position_ += qint64(count);
        return true;
    }

    QByteArrayView bytes_;
    qint64 position_ = 0;
    bool ok_ = true;
};

} // namespace qm
