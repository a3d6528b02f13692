#include "UserDefaultsService.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace tarvo {

namespace {

std::unique_ptr<QSettings> standardStore()
{
    return std::make_unique<QSettings>();
}

// The kit's own file, or the application's when the kit's cannot be written.
std::unique_ptr<QSettings> kitStore()
{
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope,
        QString::fromLatin1(UserDefaultsService::kitSettingsOrganization),
        QString::fromLatin1(UserDefaultsService::kitSettingsName));
    if (settings->isWritable() && settings->status() == QSettings::NoError)
        return settings;
    return standardStore();
}

QString read(std::unique_ptr<QSettings> store, const char *key)
{
    return store->value(QLatin1StringView(key)).toString();
}

void write(std::unique_ptr<QSettings> store, const char *key, const QString &value)
{
    store->setValue(QLatin1StringView(key), value);
    store->sync();
    // The file holds identifiers of the traveller's session: readable by its owner only.
    QFile::setPermissions(store->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

UserDefaultsService &UserDefaultsService::shared()
{
    static UserDefaultsService instance;
    return instance;
}

QString UserDefaultsService::tarvoSessionId() const
{
    return read(standardStore(), sessionIdKey);
}

void UserDefaultsService::setTarvoSessionId(const QString &value)
{
    write(standardStore(), sessionIdKey, value);
}

QString UserDefaultsService::ptid() const
{
    return read(kitStore(), ptidKey);
}

void UserDefaultsService::setPtid(const QString &value)
{
    write(kitStore(), ptidKey, value);
}

QString UserDefaultsService::fontFamilyName() const
{
    return read(standardStore(), fontFamilyKey);
}

void UserDefaultsService::setFontFamilyName(const QString &value)
{
    write(standardStore(), fontFamilyKey, value);
}

} // namespace tarvo
