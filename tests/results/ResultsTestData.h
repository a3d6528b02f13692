#pragma once

#include "models/availability/AvailResponse.h"
#include "models/availability/Vehicle.h"
#include "network/Json.h"
#include "shell/ConfigRecords.h"
#include "shell/UserDefaultsService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QString>

namespace tarvo::test {

// An offer as "/avail" gives it, with only what the results screens read. `prices` are
// [symbol, amount] pairs.
inline QJsonObject offer(const QString &id, const QString &name, QJsonObject fields,
                         const QList<std::pair<QString, double>> &prices, qint64 priceRank)
{
    fields.insert(QStringLiteral("id"), id);
    fields.insert(QStringLiteral("name"), name);
    if (!fields.contains(QStringLiteral("orSimilar")))
        fields.insert(QStringLiteral("orSimilar"), false);
    if (!fields.contains(QStringLiteral("duration")))
        fields.insert(QStringLiteral("duration"), 3);
    fields.insert(QStringLiteral("freeInclusions"), QJsonArray());
    QJsonArray priceList;
    for (const auto &[symbol, amount] : prices) {
        priceList.append(
            QJsonObject{{QStringLiteral("cost"),
                         QJsonObject{{QStringLiteral("amount"), amount},
                                     {QStringLiteral("currency"), QStringLiteral("EUR")},
                                     {QStringLiteral("symbol"), symbol}}},
                        {QStringLiteral("reference"), QStringLiteral("REF-") + id}});
    }
    fields.insert(QStringLiteral("prices"), priceList);
    fields.insert(QStringLiteral("sortBy"),
                  QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("price")},
                                         {QStringLiteral("sortIndex"), priceRank}},
                             QJsonObject{{QStringLiteral("name"), QStringLiteral("recommended")},
                                         {QStringLiteral("sortIndex"), 0}}});
    return fields;
}

// Four offers, in the server's (recommended) order:
//  0 a Volkswagen ID.4 (automatic, electric, unlimited mileage, £217.01),
//  1 a Ford Fiesta (manual, petrol, no mileage, €45),
//  2 a van with counts that are no numbers, no vendor and no price,
//  3 a Kia Ceed (manual, diesel) with two prices, €99.5 and €10.
inline QList<QJsonObject> sampleOffers()
{
    const QString euro = QStringLiteral("€");
    return {
        offer(QStringLiteral("VW"), QStringLiteral("Volkswagen ID.4"),
              QJsonObject{{QStringLiteral("orSimilar"), true},
                          {QStringLiteral("vehicleSize"), QStringLiteral("Compact SUV")},
                          {QStringLiteral("doorCount"), QStringLiteral("5")},
                          {QStringLiteral("passengerQuantity"), QStringLiteral("5")},
                          {QStringLiteral("isManual"), false},
                          {QStringLiteral("transmissionType"), QStringLiteral("Automatic")},
                          {QStringLiteral("mileage"), QStringLiteral("Unlimited")},
                          {QStringLiteral("fuelType"), QStringLiteral("Electric")},
                          {QStringLiteral("vendorName"), QStringLiteral("Elmstone")}},
              {{QStringLiteral("£"), 217.01}}, 3),
        offer(QStringLiteral("FF"), QStringLiteral("Ford Fiesta"),
              QJsonObject{{QStringLiteral("vehicleSize"), QStringLiteral("Economy")},
                          {QStringLiteral("doorCount"), QStringLiteral("3")},
                          {QStringLiteral("passengerQuantity"), QStringLiteral("4")},
                          {QStringLiteral("isManual"), true},
                          {QStringLiteral("transmissionType"), QStringLiteral("Manual")},
                          {QStringLiteral("fuelType"), QStringLiteral("Petrol")},
                          {QStringLiteral("vendorName"), QStringLiteral("Zeno")}},
              {{euro, 45.0}}, 1),
        offer(QStringLiteral("VAN"), QStringLiteral("<b>Mystery</b> van"),
              QJsonObject{{QStringLiteral("orSimilar"), true},
                          {QStringLiteral("doorCount"), QStringLiteral("four")},
                          {QStringLiteral("passengerQuantity"), QString()},
                          {QStringLiteral("transmissionType"), QStringLiteral("Automatic")}},
              {}, 4),
        offer(QStringLiteral("KIA"), QStringLiteral("Kia Ceed"),
              QJsonObject{{QStringLiteral("vehicleSize"), QStringLiteral("Compact")},
                          {QStringLiteral("doorCount"), QStringLiteral("5")},
                          {QStringLiteral("passengerQuantity"), QStringLiteral("5")},
                          {QStringLiteral("isManual"), true},
                          {QStringLiteral("transmissionType"), QStringLiteral("Manual")},
                          {QStringLiteral("fuelType"), QStringLiteral("Diesel")},
                          {QStringLiteral("vendorName"), QStringLiteral("Zeno")}},
              {{euro, 99.5}, {euro, 10.0}}, 2),
    };
}

inline VehicleResponse decodeOffer(const QJsonObject &object)
{
    return json::decode<VehicleResponse>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline AvailResponse answerWith(const QList<QJsonObject> &offers,
                                const QString &symbol = QStringLiteral("€"))
{
    QJsonArray vehicles;
    for (const QJsonObject &o : offers)
        vehicles.append(o);
    const QJsonObject answer{
        {QStringLiteral("selection"),
         QJsonObject{
             {QStringLiteral("pickupLocation"), QStringLiteral("DUB")},
             {QStringLiteral("dropoffLocation"), QStringLiteral("DUB")},
             {QStringLiteral("pickupDateTime"), QStringLiteral("2026-12-20T10:00:00.001Z")},
             {QStringLiteral("dropoffDateTime"), QStringLiteral("2026-12-23T10:00:00.001Z")},
             {QStringLiteral("driverAge"), 30},
             {QStringLiteral("days"), 3},
             {QStringLiteral("currencyCode"), QStringLiteral("EUR")},
             {QStringLiteral("currencyImage"), QString()},
             {QStringLiteral("currencySymbol"), symbol},
             {QStringLiteral("execTime"), 10},
             {QStringLiteral("referenceAvail"), QStringLiteral("AV1.test")}}},
        {QStringLiteral("vehicles"), vehicles},
        {QStringLiteral("sorting"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("recommended")},
                                {QStringLiteral("indexes"), QJsonArray()}},
                    QJsonObject{{QStringLiteral("name"), QStringLiteral("price")},
                                {QStringLiteral("indexes"), QJsonArray()}}}},
    };
    return json::decode<AvailResponse>(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

inline ConfigResponse configWith(const QList<Currency> &currencies)
{
    ConfigResponse config;
    config.countryCode = QStringLiteral("IE");
    config.currencies = currencies;
    return config;
}

// A host's font, so screenshots do not depend on the system's fallback faces.
inline void useHostFont()
{
    UserDefaultsService::shared().setFontFamilyName(QStringLiteral("Lato"));
}

} // namespace tarvo::test
