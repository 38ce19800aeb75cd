/*
 * Locates the operating system's system information tool and starts it detached. On Windows it
 * first tries the registry's MSINFO PATH value. Failing that, it takes an MSINFO folder value with
 * MSINFO32.EXE appended, kept only when that file exists. Elsewhere it takes the first tool name
 * that the PATH search finds.
 */
#include "SystemInformation.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace qm {

QStringList systemInfoToolNames() {
    // KDE's info centre, the hardinfo system profilers, Xfce's about box with its system tab.
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
            QStringLiteral("xfce4-about")};
}

#ifdef Q_OS_WIN

bool GetKeyValue(const QString& keyName, const QString& subKeyRef, QString& keyVal) {
    const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + keyName, QSettings::NativeFormat);
    // The value name matches without regard to case; a missing name clears keyVal and reports not
    // found.
    if (!key.childKeys().contains(subKeyRef, Qt::CaseInsensitive)) {
        keyVal.clear();
        return false;
    }
    const QVariant value = key.value(subKeyRef);
    switch (value.typeId()) {
    case QMetaType::QString:
        keyVal = value.toString();
        break;
    case QMetaType::Int:
    case QMetaType::UInt: {
        const quint32 number = value.toUInt();
        QString text = QStringLiteral("&h");
        // Writes the bytes from the most significant down, each in hexadecimal without a leading
        // zero: 0x0102A0FF gives "&h12a0ff".
        for (int byte = 3; byte >= 0; --byte)
            text += QString::number((number >> (8 * byte)) & 0xFF, 16);
        keyVal = text;
        break;
    }
    // Values of other types leave keyVal as it was but still count as found.
    default:
        break;
    }
    return true;
}

QString findSystemInfoTool() {
    QString path;
    if (GetKeyValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path))
        return path;
    QString folder;
    if (GetKeyValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), folder)) {
        const QString tool = folder + QStringLiteral("\\MSINFO32.EXE");
        if (QFileInfo::exists(tool)) return tool;
    }
    return {};
}

#else

QString findSystemInfoTool() {
    for (const QString& name : systemInfoToolNames()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

#endif

bool startSystemInfoTool(const QString& path) {
    // An empty path, meaning no tool was found, counts as a failure, and nothing is started.
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

} // namespace qm
