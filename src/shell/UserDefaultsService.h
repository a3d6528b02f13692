#pragma once

#include <QObject>
#include <QString>

#include <atomic>

namespace tarvo {

// The two identifiers every request carries. Each read goes to the store and each write goes
// through at once, so the values survive restarts and are shared by every holder.
class UserDefaultsService
{
public:
    static UserDefaultsService &shared();

    // "tarvoSessionId" in the application's own settings.
    QString tarvoSessionId() const;
    void setTarvoSessionId(const QString &value);

    // "tarvoPTID" in the kit's own settings file (the application's when that cannot be used).
    QString ptid() const;
    void setPtid(const QString &value);

    // The font family name lives beside the session identifier.
    QString fontFamilyName() const;
    void setFontFamilyName(const QString &value);
    // Counts the family name's writes, so that a reader may keep the name until it changes.
    quint64 fontFamilyWrites() const { return m_fontFamilyWrites; }

    static constexpr auto sessionIdKey = "tarvoSessionId";
    static constexpr auto ptidKey = "tarvoPTID";
    static constexpr auto fontFamilyKey = "tarvoFontFamilyName";
    // The organisation and name of the kit's own settings file.
    static constexpr auto kitSettingsOrganization = "Tarvo";
    static constexpr auto kitSettingsName = "dev.tarvo.kit";

    // Creates an empty file at `path` that only its owner may read or write, unless something
    // is there already; true when it made one. Both stores go through it before their first
    // write.
    static bool createOwnerOnly(const QString &path);

private:
    UserDefaultsService() = default;

    std::atomic<quint64> m_fontFamilyWrites = 0;
};

} // namespace tarvo
