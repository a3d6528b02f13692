#include "UserDefaultsService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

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
    const QString value = store->value(QLatin1StringView(key)).toString();
    // Never written reads as the empty text, not as a null one: a null header value makes Qt
    // leave the header out, and the service must see it sent empty.
    return value.isNull() ? QString(u""_s) : value;
}

void write(std::unique_ptr<QSettings> store, const char *key, const QString &value)
{
    // The file holds identifiers of the traveller's session: readable by its owner only, from
    // the moment it exists. QSettings rewrites it through a temporary file that takes over the
    // mode of the file it replaces, so the mode holds for every later write too.
    UserDefaultsService::createOwnerOnly(store->fileName());
    store->setValue(QLatin1StringView(key), value);
    store->sync();
    QFile::setPermissions(store->fileName(), ownerOnly);
}

} // namespace

bool UserDefaultsService::createOwnerOnly(const QString &path)
{
    if (QFileInfo::exists(path))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly: a file that appeared meanwhile is left as it is.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
}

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
    ++m_fontFamilyWrites;
}

} // namespace tarvo
