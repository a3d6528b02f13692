/*
 * Checks the values and texts that fill the summary cards, without opening a window: dates line,
 * prices, fuel policy name, lines for extras, the price before a discount, and the records made
 * from a reservation. The helpers at the top build just enough of a record for one case. Where a
 * test has a partner ending in _data, Qt Test runs it once for each of the partner's rows, and
 * QFETCH reads the columns by name and type, so a renamed or retyped column has to change in both.
 * The default locale is set once, before the tests.
 */
#include "components/PriceFormatter.h"
#include "features/summary/SummaryDisplay.h"
#include "features/summary/SummaryRecords.h"
#include "models/booking/Reservation.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimeZone>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Sets only the unit price; the line total is left to the code under test. The quantity stays
// optional because "none given" and 0 are separate cases below.
Extra extra(const QString &code, std::optional<qint64> quantity, double unit)
{
    Extra made;
    made.code = code;
    made.text.name = u"Extra "_s + code;
    made.quantity = quantity;
    made.extraPrice.cost.amount = unit;
    made.extraPrice.cost.symbol = u"€"_s;
    made.extraPrice.cost.currency = u"EUR"_s;
    return made;
}

// Fills both the currency code and the symbol, since the code decides whether two prices can be
// compared and the symbol is what a price text shows.
Cost euros(double amount)
{
    Cost cost;
    cost.amount = amount;
    cost.currency = u"EUR"_s;
    cost.symbol = u"€"_s;
    return cost;
}

// The price now is fixed at 90 euros, the amount comparisonPrice() also uses as the vehicle price.
// An original of 100 is therefore above it and one of 90 just equal.
Vehicle discountedCar(double original, const QString &currency)
{
    Vehicle vehicle;
    vehicle.name = u"Fiat 500"_s;
    Price price;
    price.cost = euros(90);
    Discount discount;
    discount.originalPrice.amount = original;
    discount.originalPrice.currency = currency;
    // A code other than EUR gets the pound sign; the rows below use only EUR and GBP.
    discount.originalPrice.symbol = currency == u"EUR"_s ? u"€"_s : u"£"_s;
    discount.percentageDiscount = 10;
    price.discount = discount;
    vehicle.prices = QList<Price>{price};
    return vehicle;
}

// The host application's table with one entry, for the text whose key is "%@".
class HostTable : public QTranslator
{
public:
    explicit HostTable(QString pattern)
        : m_pattern(std::move(pattern))
    {
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator() then
    // returns false without announcing a language change. This one answers from code, so it says
    // that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "Localizable") == 0 && qstrcmp(source, "%@") == 0)
            return m_pattern;
        // A null string means "not translated here": Qt goes on to the next translator and in the
        // end to the source text itself.
        return {};
    }

private:
    // The translation for "%@", with its own "%@" where the name is to go.
    QString m_pattern;
};

// Covers two levels at which the name can be missing: a policy without a text (hasText false, the
// name is then ignored) and a text without a name (std::nullopt). A car without a policy is simply
// Vehicle().
Vehicle withFuelPolicy(std::optional<QString> name, bool hasText = true)
{
    Vehicle vehicle;
    FuelPolicy policy;
    policy.code = u"FF"_s;
    if (hasText) {
        TextInfo text;
        text.name = std::move(name);
        policy.text = text;
    }
    vehicle.fuelPolicy = policy;
    return vehicle;
}

} // namespace

class TestSummaryRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps texts that follow the default locale the same on every machine; datesLine() passes its
    // own locale instead.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The dates line reads the day in the traveller's zone and writes it in the locale's digits;
    // a locale whose week starts on another day changes nothing else.
    void datesLine_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale egyptian(QLocale::Arabic, QLocale::Egypt);
        QTest::newRow("UTC") << QByteArray("UTC") << english << u"05/03 10:00 - 08/03 11:30"_s;
        // The pick-up is at 23:30 UTC on the 5th, which is 08:30 on the 6th in Tokyo, nine hours
        // ahead. The drop-off at 09:00 UTC is 18:00 there, still the 8th.
        QTest::newRow("Tokyo, a day later")
            << QByteArray("Asia/Tokyo") << english << u"06/03 10:00 - 08/03 11:30"_s;
        // Ten hours behind UTC, the drop-off at 09:00 on the 8th falls at 23:00 on the 7th, while
        // the pick-up stays on the 5th at 13:30.
        QTest::newRow("Honolulu, a day earlier")
            << QByteArray("Pacific/Honolulu") << english << u"05/03 10:00 - 07/03 11:30"_s;
        QTest::newRow("Arabic digits, Saturday first")
            << QByteArray("UTC") << egyptian << u"٠٥/٠٣ 10:00 - ٠٨/٠٣ 11:30"_s;
        QTest::newRow("Arabic digits in Tokyo")
            << QByteArray("Asia/Tokyo") << egyptian << u"٠٦/٠٣ 10:00 - ٠٨/٠٣ 11:30"_s;
    }

    void datesLine()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        // The Arabic rows show something about the start of the week only if this locale really
        // begins it on Saturday, so that is checked first.
        QCOMPARE(QLocale(QLocale::Arabic, QLocale::Egypt).firstDayOfWeek(), Qt::Saturday);
        SearchCriteria criteria;
        // The clock times inside the two dates differ from the time texts, and the expected line
        // shows 10:00 and 11:30: the dates give only the day, and the texts are printed as they
        // stand, unmoved by the zone.
        criteria.pickupDate = QDateTime(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC);
        criteria.pickupTime = u"10:00"_s;
        criteria.dropoffDate = QDateTime(QDate(2026, 3, 8), QTime(9, 0), Qt::UTC);
        criteria.dropoffTime = u"11:30"_s;
        QCOMPARE(searchDatesLine(criteria, locale, QTimeZone(zone)), expected);
    }

    void priceTexts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 20.0 << u"€20.00"_s;
        QTest::newRow("one decimal") << 42.5 << u"€42.50"_s;
        QTest::newRow("no grouping") << 1234.5 << u"€1234.50"_s;
        // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; printf rounds such a
        // tie to the even digit, giving 0.12.
        QTest::newRow("binary tie as printf") << 0.125 << u"€0.12"_s;
        QTest::newRow("zero") << 0.0 << u"€0.00"_s;
    }

    void priceTexts()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(twoDecimalPrice(u"€"_s, amount), expected);
    }

    // The fuel policy's name goes through the host's table as the text "%@": without an entry
    // it reads as given; a car without a named policy shows none.
    void fuelPolicyName_data()
    {
        QTest::addColumn<Vehicle>("vehicle");
        QTest::addColumn<QString>("hostEntry");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("expected");
        const Vehicle named = withFuelPolicy(u"Full to full"_s);
        QTest::newRow("no entry") << named << QString() << true << u"Full to full"_s;
        QTest::newRow("host entry") << named << u"Fuel: %@"_s << true << u"Fuel: Full to full"_s;
        // Only the pattern's placeholder is filled. Filling the finished text once more would
        // damage the "%@" that belongs to the name.
        QTest::newRow("a placeholder in the name stays")
            << withFuelPolicy(u"50%@ back"_s) << u"Fuel: %@"_s << true << u"Fuel: 50%@ back"_s;
        // An empty name is still a name, so it counts as shown although its text is empty; the
        // next row, with no name at all, does not.
        QTest::newRow("empty name") << withFuelPolicy(u""_s) << QString() << true << QString();
        QTest::newRow("no name") << withFuelPolicy(std::nullopt) << u"Fuel: %@"_s << false
                                 << QString();
        QTest::newRow("no text") << withFuelPolicy(u"Full"_s, false) << u"Fuel: %@"_s << false
                                 << QString();
        QTest::newRow("no policy") << Vehicle() << u"Fuel: %@"_s << false << QString();
    }

    void fuelPolicyName()
    {
        QFETCH(Vehicle, vehicle);
        QFETCH(QString, hostEntry);
        QFETCH(bool, shown);
        QFETCH(QString, expected);
        HostTable host(hostEntry);
        if (!hostEntry.isEmpty())
            QCoreApplication::installTranslator(&host);
        const std::unique_ptr<SummaryDisplay> display(SummaryDisplay::create(nullptr, nullptr));
        const QString text = display->fuelPolicyNameText(vehicle);
        // The text has been read, so the table can go before the checks, which leave the function
        // at a failure. Removing a translator that was not installed only returns false, so this
        // needs no condition.
        QCoreApplication::removeTranslator(&host);
        QCOMPARE(SummaryDisplay::fuelPolicyName(vehicle).has_value(), shown);
        QCOMPARE(text, expected);
    }

    void extraLines_data()
    {
        QTest::addColumn<Extra>("given");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("total");
        // The space after the "x" is part of the text. The total is quantity times unit price: 3
        // at 10 gives 30.00.
        QTest::newRow("3 at 10") << extra(u"GPS"_s, 3, 10) << u"3x "_s << u"€30.00"_s;
        QTest::newRow("2 at 7.5") << extra(u"SEAT"_s, 2, 7.5) << u"2x "_s << u"€15.00"_s;
        QTest::newRow("none taken") << extra(u"WIFI"_s, 0, 12) << u"0x "_s << u"€0.00"_s;
        // A missing quantity counts as 0 in both the quantity and the total.
        QTest::newRow("no quantity") << extra(u"SKI"_s, std::nullopt, 5) << u"0x "_s << u"€0.00"_s;
    }

    void extraLines()
    {
        QFETCH(Extra, given);
        QFETCH(QString, quantity);
        QFETCH(QString, total);
        QCOMPARE(SummaryDisplay::extraQuantityText(given), quantity);
        QCOMPARE(SummaryDisplay::extraLineTotal(given), total);
    }

    void comparisonPrice_data()
    {
        QTest::addColumn<Vehicle>("vehicle");
        QTest::addColumn<bool>("shown");
        QTest::newRow("discounted") << discountedCar(100, u"EUR"_s) << true;
        // 100 against 90 would qualify by number alone, but amounts in different currencies are
        // not compared.
        QTest::newRow("other currency") << discountedCar(100, u"GBP"_s) << false;
        // The original has to be strictly higher: 90 against 90 shows nothing.
        QTest::newRow("not above the price") << discountedCar(90, u"EUR"_s) << false;
        Vehicle plain;
        plain.prices = QList<Price>{Price()};
        QTest::newRow("no discount") << plain << false;
    }

    void comparisonPrice()
    {
        QFETCH(Vehicle, vehicle);
        QFETCH(bool, shown);
        RentalCostsSummary summary;
        summary.vehicle = vehicle;
        summary.vehiclePrice = euros(90);
        QCOMPARE(summary.hasComparisonPrice(), shown);
        if (shown)
            QCOMPARE(summary.comparisonPrice()->amount, 100.0);
        // Without a vehicle price there is nothing to compare with, so even the discounted row
        // must now say no.
        summary.vehiclePrice.reset();
        QVERIFY(!summary.hasComparisonPrice());
    }

    void shownExtras()
    {
        RentalCostsSummary summary;
        summary.selectedExtras = {extra(u"A"_s, 2, 1), extra(u"B"_s, 0, 1),
                                  extra(u"C"_s, std::nullopt, 1), extra(u"D"_s, 1, 1)};
        // The list holds QVariants. One holding another type would convert to a default Extra with
        // an empty code and so fail the comparison.
        auto codes = [](const QVariantList &list) {
            QStringList found;
            for (const QVariant &item : list)
                found.append(item.value<Extra>().code);
            return found;
        };
        QCOMPARE(codes(summary.shownExtras(false)), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        // With true, extras with quantity 0 and those without one are both left out; the order of
        // the rest is kept.
        QCOMPARE(codes(summary.shownExtras(true)), (QStringList{u"A"_s, u"D"_s}));
    }

    void fromReservation()
    {
        ReservationResponse reservation;
        reservation.vehicle.name = u"Kia Ceed"_s;
        reservation.rentalSummary.totalPrice.cost = euros(210);
        BasePrice base;
        base.cost = euros(180);
        reservation.rentalSummary.basePrice = base;
        ExtrasBundle first;
        first.code = u"FIRST"_s;
        ExtrasBundle second;
        second.code = u"SECOND"_s;
        reservation.bundles = {first, second};
        reservation.pickupDateTime = u"2026-03-05 10:00"_s;
        reservation.dropoffDateTime = u"2026-03-08 11:30"_s;
        reservation.pickupLocation.name = u"Dublin Airport"_s;
        reservation.dropoffLocation.phone = u"+353 1 000"_s;

        // The base price (180) becomes the vehicle price and the total (210) the current total;
        // two different amounts make a mix-up visible. Of several bundles the first is taken.
        RentalCostsSummary costs = RentalCostsSummary::fromReservation(reservation);
        QCOMPARE(costs.vehicle->name, u"Kia Ceed"_s);
        QCOMPARE(costs.vehiclePrice->amount, 180.0);
        QCOMPARE(costs.selectedBundle->code, u"FIRST"_s);
        QVERIFY(costs.selectedExtras.isEmpty());
        QCOMPARE(costs.currentTotalCost->amount, 210.0);
        // No bundles and no base price must leave the optional fields unset, not filled with
        // defaults.
        reservation.bundles.clear();
        reservation.rentalSummary.basePrice.reset();
        costs = RentalCostsSummary::fromReservation(reservation);
        QVERIFY(!costs.selectedBundle);
        QVERIFY(!costs.vehiclePrice);

        // The pick-up was given only a name and the drop-off only a phone, so swapped locations
        // would fail here.
        const LocationSummary where = LocationSummary::fromReservation(reservation);
        QCOMPARE(where.pickupDateTime, u"2026-03-05 10:00"_s);
        QCOMPARE(where.dropoffDateTime, u"2026-03-08 11:30"_s);
        QCOMPARE(where.pickupLocation.name, u"Dublin Airport"_s);
        QCOMPARE(where.dropoffLocation.phone, u"+353 1 000"_s);
    }
};

// A QCoreApplication is enough here: the translator calls need an application object, but nothing
// is drawn.
QTEST_GUILESS_MAIN(TestSummaryRecords)
#include "tst_summaryrecords.moc"
