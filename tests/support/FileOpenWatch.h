#pragma once

// Counts the opens of one file while it is watched (inotify), so a test can show that drawing
// a text that names the file never reads it. Linux only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/inotify.h>
#include <unistd.h>

namespace qm::test {

class FileOpenWatch {
public:
    explicit FileOpenWatch(const QString& path)
        : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (descriptor_ >= 0)
            watching_ =
                inotify_add_watch(descriptor_, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~FileOpenWatch() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // False when the watch could not be set (the test then proves nothing).
    bool watching() const { return watching_; }

    // The opens seen since the last call.
    int opens() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
            if (length <= 0) return count;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int descriptor_ = -1;
    bool watching_ = false;
};

// A small file in a temporary folder of its own, watched from the start.
class WatchedFile {
public:
    const QString& path() const { return path_; }
    // False when the file or its watch could not be made (the test then proves nothing).
    bool ready() const { return made_ && watch_.watching(); }
    int opens() { return watch_.opens(); }
    // Opens the file once: true when the watch saw that open, and only that one.
    bool seesAnOpen() {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) && watch_.opens() == 1;
    }

private:
    static bool make(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0;
    }

    // In this order: the file is there before its watch is set.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("picture.png"));
    bool made_ = make(path_);
    FileOpenWatch watch_{path_};
};

} // namespace qm::test
