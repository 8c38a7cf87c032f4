/*
 * Reads and writes text values through a QSettings object opened anew for each call, so these
 * functions share no object that must be kept or closed.
 */
#include "tolvane/platform/user-defaults.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace {

// Names given explicitly: the command line has no application object to take them from.
QSettings userDefaults()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tolvane"),
                     QStringLiteral("tolvane"));
}

} // namespace

std::optional<std::string> userDefaultsString(const std::string& key)
{
    const QVariant value = userDefaults().value(QString::fromStdString(key));
    // An invalid value means the key is absent; a key stored with empty text is valid and returns
    // an empty string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void userDefaultsSetString(const std::string& key, const std::string& value)
{
    QSettings settings = userDefaults();
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.sync();
}

void userDefaultsRemove(const std::string& key)
{
    QSettings settings = userDefaults();
    // This also removes keys grouped below it: "a" takes "a/b" along.
    settings.remove(QString::fromStdString(key));
    settings.sync();
}
