#pragma once

#include <QList>
#include <QString>
#include <utility>

// The per-user settings store: one INI file under the application name "7380-Quillomark"
// (<config folder>/7380-Quillomark/7380-Quillomark.conf), values are texts, and key names
// match without regard to case ("load" and "Load" address the same value).

namespace qm {

inline const QString SettingsApplication = QStringLiteral("7380-Quillomark");
inline const QString WindowSection = QStringLiteral("Window");
inline const QString PortsSection = QStringLiteral("Ports");

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue);
// False when the file could not be written (the value is then lost with the program's end).
bool SaveSetting(const QString& section, const QString& key, const QString& value);

// Several values of one section, in order, with one write of the file (each SaveSetting
// writes the whole file again). False when the file could not be written.
using SettingValues = QList<std::pair<QString, QString>>;
bool SaveSettings(const QString& section, const SettingValues& values);

// Path of the INI file (tests read it to see what the next run will read).
QString settingsFilePath();

} // namespace qm
