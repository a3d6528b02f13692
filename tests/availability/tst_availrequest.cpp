/*
 * Checks how search criteria become the text of an availability request. The criteria take their
 * default dates from a replaceable clock, so tests set it before building a SearchCriteria and
 * then follow the values through AvailParamsRequest::fromCriteria(). The date text and the JSON
 * body are also checked on their own from fixed values. Clock, default locale and TZ are
 * process-wide, so cleanup() resets them between rows.
 */
#include "models/availability/AvailRequest.h"
#include "models/availability/SearchCriteria.h"
#include "network/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace tarvo;

class TestAvailRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void defaultCriteria_data();
    void defaultCriteria();
    void copiesAreIndependent();
    void dateTimeTextKeepsWallClock_data();
    void dateTimeTextKeepsWallClock();
    void bodyHasExactlyTheParameters();
    void requestFromCriteria_data();
    void requestFromCriteria();
};

// Qt Test runs this after each data row, even when a failed check has returned early, so a fixed
// clock or foreign locale cannot reach the next row.
void TestAvailRequest::cleanup()
{
    SearchCriteria::setClock({});
    QLocale::setDefault(QLocale::c());
    qunsetenv("TZ");
}

// Pick-up is one day after the clock and drop-off three days after pick-up, both at the clock's
// time of day: 28 February 2024 gives 29 February, then 3 March.
void TestAvailRequest::defaultCriteria_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("pickup");
    QTest::addColumn<QDateTime>("dropoff");
    const auto at = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    QTest::newRow("new year's eve")
        << at(2024, 12, 31, 23, 30) << at(2025, 1, 1, 23, 30) << at(2025, 1, 4, 23, 30);
    QTest::newRow("leap day") << at(2024, 2, 28, 8, 0) << at(2024, 2, 29, 8, 0)
                              << at(2024, 3, 3, 8, 0);
}

void TestAvailRequest::defaultCriteria()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, pickup);
    QFETCH(QDateTime, dropoff);
    // Must come before the criteria are built, since they read the clock then. The time texts are
    // separate from it: the dates keep 23:30 while the texts say 10:00.
    SearchCriteria::setClock([now] { return now; });
    const SearchCriteria criteria;
    QCOMPARE(criteria.pickupDate, pickup);
    QCOMPARE(criteria.dropoffDate, dropoff);
    QCOMPARE(criteria.pickupTime, u"10:00"_s);
    QCOMPARE(criteria.dropoffTime, u"10:00"_s);
    QCOMPARE(criteria.driverAge, 30);
    QCOMPARE(criteria.residency, u"IE"_s);
    QCOMPARE(criteria.currencyCode, u"EUR"_s);
    QCOMPARE(criteria.countryCode, u"IE"_s);
    QVERIFY(!criteria.pickupLocation && !criteria.dropoffLocation);
    // Without a pick-up place there is no request.
    QVERIFY(!AvailParamsRequest::fromCriteria(criteria).has_value());
}

void TestAvailRequest::copiesAreIndependent()
{
    SearchCriteria panel;
    SearchCriteria results = panel;
    results.currencyCode = u"GBP"_s;
    results.pickupLocation = Location();
    QCOMPARE(panel.currencyCode, u"EUR"_s);
    QVERIFY(!panel.pickupLocation);
}

// Offsets on both sides of UTC catch a conversion in either direction; locales with their own
// digits catch text formatted by the default locale.
void TestAvailRequest::dateTimeTextKeepsWallClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("UTC, C") << QByteArray("UTC") << QLocale::c();
    QTest::newRow("Tokyo, Japanese")
        << QByteArray("Asia/Tokyo") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("Los Angeles, Arabic digits")
        << QByteArray("America/Los_Angeles") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("Kathmandu, Persian")
        << QByteArray("Asia/Kathmandu") << QLocale(QLocale::Persian, QLocale::Iran);
    QTest::newRow("Bangkok, Thai")
        << QByteArray("Asia/Bangkok") << QLocale(QLocale::Thai, QLocale::Thailand);
}

void TestAvailRequest::dateTimeTextKeepsWallClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(QLocale, locale);
    qputenv("TZ", zone);
    QLocale::setDefault(locale);
    // Late in the evening, where a conversion to UTC would move the day.
    const QDateTime pickup(QDate(2024, 6, 1), QTime(23, 45), Qt::LocalTime);
    QCOMPARE(AvailParamsRequest::dateTimeText(pickup, u"10:00"_s), u"2024-06-01T10:00:00.001Z"_s);
    // The mirror case: 00:15 in Tokyo is 15:15 UTC on 8 January, so a conversion would step back a
    // day.
    const QDateTime early(QDate(2025, 1, 9), QTime(0, 15), Qt::LocalTime);
    QCOMPARE(AvailParamsRequest::dateTimeText(early, u"07:30"_s), u"2025-01-09T07:30:00.001Z"_s);
}

void TestAvailRequest::bodyHasExactlyTheParameters()
{
    const AvailRequestBody body{{u"DUB"_s, u""_s, u"2024-06-01T10:00:00.001Z"_s,
                                 u"2024-06-04T10:00:00.001Z"_s, 30, u"EUR"_s, u"IE"_s}};
    const QByteArray bytes = json::toBytes(body.toJson());
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(root.keys(), QStringList{u"availParams"_s});
    const QJsonObject params = root.value(u"availParams"_s).toObject();
    QStringList expected{u"pickupLocation"_s,  u"dropoffLocation"_s, u"pickupDateTime"_s,
                         u"dropoffDateTime"_s, u"driverAge"_s,       u"currencyCode"_s,
                         u"residency"_s};
    // QJsonObject::keys() is sorted, so the expected names must be too. Comparing whole lists
    // catches both a missing and an extra key.
    expected.sort();
    QCOMPARE(params.keys(), expected);
    for (const QString &key : expected)
        QVERIFY2(!params.value(key).isNull(), qPrintable(key));
    // Searching the bytes tells the number 30 from the text "30", and shows that an empty drop-off
    // is sent rather than dropped.
    QVERIFY(bytes.contains(R"("driverAge":30)"));
    QVERIFY(bytes.contains(R"("dropoffLocation":"")"));
}

// Null strings are markers: a null dropoffJson leaves the drop-off unset, a null pickupCode
// expects no request. u""_s is empty but not null.
void TestAvailRequest::requestFromCriteria_data()
{
    QTest::addColumn<QString>("pickupJson");
    QTest::addColumn<QString>("dropoffJson");
    QTest::addColumn<QString>("pickupCode");
    QTest::addColumn<QString>("dropoffCode");
    QTest::newRow("iata codes") << uR"({"id":"IE-DUB-A","iataCode":"DUB"})"_s
                                << uR"({"id":"IE-ORK-A","iataCode":"ORK"})"_s << u"DUB"_s
                                << u"ORK"_s;
    QTest::newRow("identifier without iata")
        << uR"({"id":"IE-DUB-R"})"_s << QString() << u"IE-DUB-R"_s << u"IE-DUB-R"_s;
    // An IATA code that is present but empty wins over the id "X" and over the pick-up code. With
    // neither code, as in the next row, the pick-up code is used.
    QTest::newRow("empty drop-off iata kept")
        << uR"({"iataCode":"DUB"})"_s << uR"({"id":"X","iataCode":""})"_s << u"DUB"_s << u""_s;
    QTest::newRow("drop-off without codes")
        << uR"({"iataCode":"DUB"})"_s << uR"({})"_s << u"DUB"_s << u"DUB"_s;
    QTest::newRow("empty pick-up code")
        << uR"({"iataCode":""})"_s << QString() << QString() << QString();
}

void TestAvailRequest::requestFromCriteria()
{
    QFETCH(QString, pickupJson);
    QFETCH(QString, dropoffJson);
    QFETCH(QString, pickupCode);
    QFETCH(QString, dropoffCode);
    // Gives pick-up on 1 June and drop-off on 4 June. Changing only the pick-up time to 09:30
    // shows that each date is joined with its own time.
    SearchCriteria::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(18, 0)); });
    SearchCriteria criteria;
    criteria.pickupLocation = json::decode<Location>(pickupJson.toUtf8());
    if (!dropoffJson.isNull())
        criteria.dropoffLocation = json::decode<Location>(dropoffJson.toUtf8());
    criteria.pickupTime = u"09:30"_s;
    const auto request = AvailParamsRequest::fromCriteria(criteria);
    if (pickupCode.isNull()) {
        QVERIFY(!request);
        return;
    }
    QVERIFY(request);
    QCOMPARE(request->pickupLocation, pickupCode);
    QCOMPARE(request->dropoffLocation, dropoffCode);
    QCOMPARE(request->pickupDateTime, u"2024-06-01T09:30:00.001Z"_s);
    QCOMPARE(request->dropoffDateTime, u"2024-06-04T10:00:00.001Z"_s);
    QCOMPARE(request->driverAge, 30);
    QCOMPARE(request->currencyCode, u"EUR"_s);
    QCOMPARE(request->residency, u"IE"_s);
}

QTEST_GUILESS_MAIN(TestAvailRequest)
#include "tst_availrequest.moc"
