#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The per-user settings store: one INI file under the application name "7380-Quillomark"
// (<config folder>/7380-Quillomark/7380-Quillomark.conf), values are texts, and key names
// match without regard to case ("load" and "Load" address the same value).

namespace qm {

inline const QString SettingsApplication = QStringLiteral("7380-Quillomark");
inline const QString WindowSection = QStringLiteral("Window");
inline const QString PortsSection = QStringLiteral("Ports");

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue);

// How much of a stored text a number setting reads: the number the text starts with ("12abc"
// is 12), or only a text that is one number and nothing else, blanks around it aside.
enum class StoredNumber { Leading, WholeText };

// A number setting, the one place where stored texts become numbers. Nothing when the key is
// not stored, when the text holds no number in that form, or when the number is not finite or
// lies outside the range of an int: a hand-edited value such as "1e300" never reaches a
// conversion to a whole number or to pixels, and the caller takes its default as for any
// other bad value.
std::optional<double> GetNumberSetting(const QString& section, const QString& key,
                                       StoredNumber form = StoredNumber::Leading);
// The same number rounded to the nearest whole number, halves to the even neighbour.
std::optional<int> GetWholeNumberSetting(const QString& section, const QString& key);
// False when the file could not be written (the value is then lost with the program's end).
bool SaveSetting(const QString& section, const QString& key, const QString& value);

// Several values of one section, in order, with one write of the file (each SaveSetting
// writes the whole file again). False when the file could not be written.
using SettingValues = QList<std::pair<QString, QString>>;
bool SaveSettings(const QString& section, const SettingValues& values);

// Path of the INI file (tests read it to see what the next run will read).
QString settingsFilePath();

} // namespace qm
