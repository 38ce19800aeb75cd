#include "files/SaveTarget.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qm {

#ifdef Q_OS_UNIX

namespace {

// The most links followed before the name counts as a loop, as the system counts them.
constexpr int MostLinksFollowed = 40;

struct Resolved {
    QByteArray path; // empty on failure
    int error = 0;
};

// The system's real path of an existing name: every link followed, "." and ".." taken.
Resolved realPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr),
                                                           &std::free);
    if (!real) return {{}, errno};
    return {QByteArray(real.get()), 0};
}

QByteArray readLink(const QByteArray& path) {
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0) return {};
        if (length < target.size()) return target.left(length);
        target.resize(target.size() * 2); // cut short: tried again with room for more
    }
}

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The path as the system resolves it when the save opens it, in the system's own bytes.
Resolved resolve(QByteArray path) {
    for (int links = 0; links <= MostLinksFollowed; ++links) {
        Resolved existing = realPath(path);
        if (existing.error != ENOENT) return existing;
        // Nothing at the end of the name (or a folder on the way is missing: its own real path
        // fails below). The folder's real path, and the name in it.
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folderPart = slash < 0    ? QByteArrayLiteral(".")
                                      : slash == 0 ? QByteArrayLiteral("/")
                                                   : path.left(slash);
        const Resolved folder = realPath(folderPart);
        if (folder.error != 0) return folder;
        const QByteArray inFolder = joined(folder.path, path.mid(slash + 1));
        struct stat entry {};
        if (::lstat(inFolder.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return {inFolder, 0};
        // A link whose target is not there yet: the save creates that target, named from the
        // folder the link really is in.
        const QByteArray target = readLink(inFolder);
        if (target.isEmpty()) return {{}, errno}; // the link went away meanwhile
        path = target.startsWith('/') ? target : joined(folder.path, target);
    }
    return {{}, ELOOP};
}

// The name the save hands to Qt for the resolved target, or none when no text names it.
// Qt names files by text: a name whose bytes do not come back unchanged from that text would
// be written as another file. A real path that is not valid text (a folder on the way named in
// Latin-1 on a UTF-8 system) is named through the folder as given instead, when that folder
// leads to the target's own folder and the target's name is valid text: the system then reaches
// the same file by it. A link whose target lies elsewhere can be named only by its real path.
std::optional<QString> nameOf(const QByteArray& real, const QString& given) {
    const QString file = QFile::decodeName(real);
    if (QFile::encodeName(file) == real) return file;
    const qsizetype slash = real.lastIndexOf('/');
    const QByteArray realFolder = slash == 0 ? QByteArrayLiteral("/") : real.left(slash);
    const QByteArray realName = real.mid(slash + 1);
    const QString name = QFile::decodeName(realName);
    if (QFile::encodeName(name) != realName) return std::nullopt;
    // Made absolute and cleaned as Qt makes the name of the save's temporary file, so the
    // temporary file and the replace both land in the folder checked here.
    const QString givenFolder =
        QFileInfo(QDir::cleanPath(QFileInfo(given).absoluteFilePath())).path();
    if (realPath(QFile::encodeName(givenFolder)).path != realFolder) return std::nullopt;
    return QDir(givenFolder).filePath(name);
}

// The atomic save writes a temporary file named after the file with a dot and six characters
// added, then puts it in the file's place. A name or a path too long for that can be created
// once, but never saved over: it is refused at once, with the system's reason, so no file is
// made that no later save could replace.
constexpr int TemporaryNameAdds = 7;

bool roomForTheTemporaryName(const QString& file) {
    const QByteArray bytes = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).path());
    const qsizetype nameLength = bytes.size() - bytes.lastIndexOf('/') - 1;
    const long longestName = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const long longestPath = ::pathconf(folder.constData(), _PC_PATH_MAX); // with its end byte
    return nameLength + TemporaryNameAdds <= (longestName > 0 ? longestName : NAME_MAX) &&
           bytes.size() + TemporaryNameAdds < (longestPath > 0 ? longestPath : PATH_MAX);
}

} // namespace

SaveTarget resolveSaveTarget(const QString& path) {
    const Resolved resolved = resolve(QFile::encodeName(path));
    if (resolved.error != 0) return {{}, {}, qt_error_string(resolved.error)};
    const std::optional<QString> file = nameOf(resolved.path, path);
    if (!file) return {{}, {}, UnnameableTargetReason};
    if (!roomForTheTemporaryName(*file)) return {{}, {}, qt_error_string(ENAMETOOLONG)};
    return {*file, QFileInfo(*file).path(), {}};
}

#else

// No links to follow as the system does here: the path as given, made absolute.
SaveTarget resolveSaveTarget(const QString& path) {
    const QFileInfo file(path);
    return {file.absoluteFilePath(), file.absolutePath(), {}};
}

#endif

} // namespace qm
