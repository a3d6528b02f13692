#pragma once

#include "network/Json.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvo {

struct Currency
{
    Q_GADGET
    QML_VALUE_TYPE(currency)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString code;
    QString name;

    static Currency fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Currency &, const Currency &) = default;
};

struct Country
{
    Q_GADGET
    QML_VALUE_TYPE(country)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString dialingCode MEMBER dialingCode)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString currencyCode READ currencyCodeText)

public:
    QString name;
    QString dialingCode;
    QString countryCode;
    std::optional<QString> currencyCode;

    QString currencyCodeText() const { return currencyCode.value_or(QString()); }

    static Country fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const Country &, const Country &) = default;
};

struct LoyaltyTier
{
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString regex MEMBER regex)
    Q_PROPERTY(QString loyaltyReference MEMBER loyaltyReference)

public:
    qint64 id = 0;
    QString name;
    QString description;
    QString regex;
    QString loyaltyReference;

    static LoyaltyTier fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const LoyaltyTier &, const LoyaltyTier &) = default;
};

struct LoyaltyProgram
{
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name READ nameText)
    Q_PROPERTY(QString keyProgrameName READ keyProgrameNameText)

public:
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> keyProgrameName;
    std::optional<QList<LoyaltyTier>> loyaltyTiers;

    QString nameText() const { return name.value_or(QString()); }
    QString keyProgrameNameText() const { return keyProgrameName.value_or(QString()); }

    static LoyaltyProgram fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const LoyaltyProgram &, const LoyaltyProgram &) = default;
};

// The answer of "/config".
struct ConfigResponse
{
    Q_GADGET
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString language MEMBER language)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString countryCode;
    QString language;
    QString ipAddress;
    QString tarvoSessionId;
    QString ptid;
    qint64 duration = 0;
    QString userAgent;
    QList<Currency> currencies;
    QList<Country> countries;
    QList<LoyaltyProgram> partnerLoyaltyPrograms;
    QList<LoyaltyProgram> supplierLoyaltyPrograms;
    QString name;

    static ConfigResponse fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const ConfigResponse &, const ConfigResponse &) = default;
};

} // namespace tarvo
