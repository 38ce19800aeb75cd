#include "SettingsStore.h"

#include "NumberText.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <limits>

namespace qm {

namespace {

// One INI file per user, <config folder>/7380-Quillomark/7380-Quillomark.conf, in the same
// INI form on every platform.
QString storePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + SettingsApplication + QLatin1Char('/') + SettingsApplication +
           QStringLiteral(".conf");
}

QSettings openStore() {
    return QSettings(storePath(), QSettings::IniFormat);
}

// The stored spelling of a key, so that any case of a name reaches the same entry.
QString storedKey(QSettings& store, const QString& key) {
    const QStringList keys = store.childKeys();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return key;
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    QSettings store = openStore();
    store.beginGroup(section);
    const QString k = storedKey(store, key);
    if (!store.contains(k)) return defaultValue;
    const QVariant value = store.value(k);
    // An unquoted value with a comma reads back as a list: join it again.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

std::optional<double> GetNumberSetting(const QString& section, const QString& key,
                                       StoredNumber form) {
    const QString text = GetSetting(section, key, QString());
    const std::optional<double> number =
        form == StoredNumber::WholeText && !IsNumeric(text) ? std::nullopt : LeadingNumber(text);
    if (!number || !std::isfinite(*number) || *number < double(std::numeric_limits<int>::min()) ||
        *number > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return number;
}

std::optional<int> GetWholeNumberSetting(const QString& section, const QString& key) {
    const std::optional<double> number = GetNumberSetting(section, key);
    if (!number) return std::nullopt;
    // Within the range of an int, its nearest whole number is too.
    return static_cast<int>(RoundHalfEven(*number));
}

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
    return SaveSettings(section, {{key, value}});
}

bool SaveSettings(const QString& section, const SettingValues& values) {
    QSettings store = openStore();
    store.beginGroup(section);
    for (const auto& [key, value] : values)
        store.setValue(storedKey(store, key), value);
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

QString settingsFilePath() {
    return storePath();
}

} // namespace qm
