#include "Await.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "features/results/ResultsViewModel.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"
#include "shell/UserDefaultsService.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

namespace {

VehicleResponse offer(const QString &name, const QString &transmission, const QString &vendor,
                      QList<double> amounts, std::optional<qint64> priceIndex = std::nullopt)
{
    VehicleResponse v;
    v.name = name;
    v.transmissionType = transmission;
    v.vendorName = vendor;
    for (double amount : amounts) {
        Price price;
        price.cost.amount = amount;
        price.cost.symbol = u"€"_s;
        v.prices.append(price);
    }
    if (priceIndex)
        v.sortBy = QList<SortOption>{{u"recommended"_s, 0}, {u"PRICE"_s, *priceIndex}};
    return v;
}

// Eight offers: three suppliers, two transmissions, one offer without a price.
AvailResponse answer()
{
    AvailResponse r;
    r.selection.currencySymbol = u"€"_s;
    r.sorting =
        QList<Sorting>{{{}, u"recommended"_s}, {{}, u"price"_s}, {{}, u"distance to location"_s}};
    r.vehicles = QList<VehicleResponse>{
        offer(u"A"_s, u"Automatic"_s, u"Alder"_s, {120.4}, 5),
        offer(u"B"_s, u"Manual"_s, u"Alder"_s, {80.0, 120.0}, 2),
        offer(u"C"_s, u"Manual"_s, u"Brook"_s, {45.5}, 1),
        offer(u"D"_s, u"Automatic"_s, u"Brook"_s, {210.0}, 7),
        offer(u"E"_s, u"Manual"_s, u"Coast"_s, {99.99}),
        offer(u"F"_s, u"automatic"_s, u"Coast"_s, {150.0}, 3),
        offer(u"G"_s, u"Manual"_s, u"Coast"_s, {}, 4),
        offer(u"H"_s, u""_s, u"Alder"_s, {60.0}, 6),
    };
    return r;
}

// A whole answer of the service with the given currency symbol and vehicles.
QByteArray answerBytes(const QByteArray &symbol, const QByteArray &vehicles = {})
{
    QByteArray body = R"({"selection":{"pickupLocation":"CDG","dropoffLocation":"CDG",)"
                      R"("pickupDateTime":"2027-06-05T10:00:00.001Z",)"
                      R"("dropoffDateTime":"2027-06-09T09:30:00.001Z","driverAge":45,"days":4,)"
                      R"("currencyCode":"EUR","currencyImage":"","currencySymbol":")"
                      + symbol + R"(","execTime":3,"referenceAvail":"AV1.x"})";
    if (!vehicles.isEmpty())
        body += R"(,"vehicles":)" + vehicles;
    return body + "}";
}

const QByteArray kTwoCars = R"([{"name":"Solo","duration":4,"orSimilar":true,)"
                            R"("freeInclusions":[],"prices":[{"reference":"R1",)"
                            R"("cost":{"amount":70.5}}]},{"name":"Duo","duration":4,)"
                            R"("orSimilar":true,"freeInclusions":[],"prices":[{"reference":)"
                            R"("R2","cost":{"amount":81}}]}])";

QStringList names(const VehicleListModel *model)
{
    QStringList out;
    for (const VehicleResponse &v : model->vehicles())
        out.append(v.name);
    return out;
}

void applyAndWait(ResultsViewModel &vm)
{
    QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
    vm.startApplyFilters();
    QVERIFY(applied.wait(5000));
}

// Waits for the pass that follows the latest change of the choices.
void waitForRows(ResultsViewModel &vm)
{
    QSignalSpy refreshed(&vm, &ResultsViewModel::filterOptionsRefreshed);
    QVERIFY(refreshed.wait(5000));
}

// The sheet's rows of one group as "option|available|lowest price|ticked".
QStringList rowsOf(const ResultsViewModel &vm, const QString &key)
{
    const FilterOptionsModel *model = vm.filterOptions();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex i = model->index(r);
        if (i.data(FilterOptionsModel::CategoryRole).toString() != key)
            continue;
        out.append(i.data(FilterOptionsModel::TitleRole).toString() + u'|'
                   + (i.data(FilterOptionsModel::AvailableRole).toBool() ? u"y"_s : u"n"_s) + u'|'
                   + i.data(FilterOptionsModel::LowestPriceRole).toString()
                   + (i.data(FilterOptionsModel::TickedRole).toBool() ? u"|ticked"_s : u""_s));
    }
    return out;
}

Location place(std::optional<QString> iata, std::optional<QString> id)
{
    Location l;
    l.iataCode = std::move(iata);
    l.id = std::move(id);
    l.name = u"Somewhere"_s;
    return l;
}

SearchCriteria criteriaFrom(std::optional<Location> pickup, std::optional<Location> dropoff)
{
    SearchCriteria c;
    c.pickupLocation = std::move(pickup);
    c.dropoffLocation = std::move(dropoff);
    c.pickupDate = QDateTime(QDate(2027, 6, 5), QTime(8, 0));
    c.pickupTime = u"10:00"_s;
    c.dropoffDate = QDateTime(QDate(2027, 6, 9), QTime(8, 0));
    c.dropoffTime = u"09:30"_s;
    c.driverAge = 45;
    c.currencyCode = u"EUR"_s;
    c.residency = u"FR"_s;
    c.countryCode = u"DE"_s;
    return c;
}

QJsonObject sentAvailParams(const test::StandinFixture &standin)
{
    for (const auto &sent : standin.redirect->sent())
        if (sent.url.path().endsWith(u"/avail"_s))
            return QJsonDocument::fromJson(sent.body).object()[u"availParams"_s].toObject();
    return {};
}

// A peer that answers its first request late and later ones at once, so that an older search
// finishes after a newer one.
class SlowFirstPeer : public QTcpServer
{
public:
    explicit SlowFirstPeer(QByteArray answer)
        : m_answer(std::move(answer))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                const int delay = m_connections++ == 0 ? 600 : 0;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, delay] {
                    socket->readAll();
                    QTimer::singleShot(delay, socket, [this, socket] {
                        socket->write(test::RawHttpPeer::answer(200, m_answer));
                        socket->disconnectFromHost();
                    });
                });
            }
        });
    }

    int connections() const { return m_connections; }

private:
    QByteArray m_answer;
    int m_connections = 0;
};

// Holds back, while it holds, what work that ended on a thread pool reports to this thread (Qt
// hands a future's outcome over in FutureCallOut events), and lets it through later one
// receiver's at a time: a test so decides in which order two passes end.
class HeldOutcomes : public QObject
{
public:
    HeldOutcomes() { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldOutcomes() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The receivers of the reports held, in the order of their first report.
    QList<QObject *> receivers() const
    {
        QList<QObject *> out;
        for (const auto &[receiver, event] : m_held)
            if (receiver && !out.contains(receiver))
                out.append(receiver);
        return out;
    }
    void stopHolding() { m_holding = false; }
    // Delivers the reports held for `receiver`, in the order they came.
    void deliver(QObject *receiver)
    {
        for (auto &[to, event] : m_held)
            if (to == receiver && event)
                QCoreApplication::sendEvent(receiver, event.get());
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!m_holding || event->type() != QEvent::FutureCallOut)
            return false;
        m_held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    bool m_holding = true;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

} // namespace

class TestResultsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<test::IsolatedSettings>();
        UserDefaultsService::shared().setPtid(u"host-r"_s);
    }

    void requestCarriesTheCriteria_data()
    {
        QTest::addColumn<std::optional<Location>>("dropoff");
        QTest::addColumn<QString>("expectedDropoff");
        QTest::newRow("drop-off by IATA code")
            << std::optional(place(u"ORY"_s, u"X1"_s)) << u"ORY"_s;
        QTest::newRow("drop-off by identifier")
            << std::optional(place(std::nullopt, u"PAR-C"_s)) << u"PAR-C"_s;
        QTest::newRow("no drop-off") << std::optional<Location>() << u"CDG"_s;
        QTest::newRow("drop-off without codes")
            << std::optional(place(std::nullopt, std::nullopt)) << u"CDG"_s;
    }

    void requestCarriesTheCriteria()
    {
        QFETCH(std::optional<Location>, dropoff);
        QFETCH(QString, expectedDropoff);
        test::StandinFixture standin;
        standin.server.setNextStatus(200, answerBytes("€"));
        ResultsViewModel vm;
        test::await(vm.searchAvailability(criteriaFrom(place(u"CDG"_s, u"P1"_s), dropoff)));
        const QJsonObject params = sentAvailParams(standin);
        QCOMPARE(params, (QJsonObject{{u"pickupLocation"_s, u"CDG"_s},
                                      {u"dropoffLocation"_s, expectedDropoff},
                                      {u"pickupDateTime"_s, u"2027-06-05T10:00:00.001Z"_s},
                                      {u"dropoffDateTime"_s, u"2027-06-09T09:30:00.001Z"_s},
                                      {u"driverAge"_s, 45},
                                      {u"currencyCode"_s, u"EUR"_s},
                                      {u"residency"_s, u"FR"_s}}));
        QVERIFY(params[u"driverAge"_s].isDouble());
    }

    void missingPickupSendsNothing_data()
    {
        QTest::addColumn<std::optional<Location>>("pickup");
        QTest::newRow("no location") << std::optional<Location>();
        QTest::newRow("empty IATA code is not replaced by the identifier")
            << std::optional(place(u""_s, u"P1"_s));
        QTest::newRow("no codes") << std::optional(place(std::nullopt, std::nullopt));
    }

    void missingPickupSendsNothing()
    {
        QFETCH(std::optional<Location>, pickup);
        test::StandinFixture standin;
        ResultsViewModel vm;
        vm.setAvailResponse(answer()); // an earlier answer, which stays
        test::await(vm.searchAvailability(criteriaFrom(pickup, std::nullopt)));
        QCOMPARE(vm.errorMessage(), u"Pick-up location is required."_s);
        QVERIFY(!vm.isLoading());
        QVERIFY(vm.hasSearchCriteria());
        QVERIFY(vm.hasAvailResponse());
        QCOMPARE(vm.filteredVehicles()->count(), 8);
        QVERIFY(standin.redirect->sent().isEmpty());
    }

    // A repeated search shows placeholders while it runs and takes nothing away: the earlier
    // answer, its list, the ticks and the range stay until its own answer comes, and a failure
    // leaves them as they were.
    void aSearchKeepsTheEarlierAnswerUntilItsOwnComes()
    {
        test::StandinFixture standin;
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        vm.setPriceRangeUpper(100);
        vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
        applyAndWait(vm);
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"B"_s, u"H"_s}));
        QSignalSpy loading(&vm, &ResultsViewModel::isLoadingChanged);

        standin.server.setDelay(std::chrono::milliseconds(300));
        standin.server.setNextStatus(500, R"({"name":"Down"})");
        auto failing = vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {}));
        QVERIFY(vm.isLoading());
        QCOMPARE(vm.listState(), ResultsViewModel::Loading);
        const auto unchanged = [&vm] {
            QVERIFY(vm.hasAvailResponse());
            QCOMPARE(vm.vehicleCount(), 8);
            QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"B"_s, u"H"_s}));
            QCOMPARE(vm.priceRangeLower(), 45.0);
            QCOMPARE(vm.priceRangeUpper(), 100.0);
            QCOMPARE(vm.selectedFilterOptions().value(u"vendorName"_s), QSet<QString>{u"Alder"_s});
            QCOMPARE(vm.filteredResultsCount(), 2);
        };
        unchanged();
        QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(std::move(failing)));
        QVERIFY(!vm.isLoading());
        QCOMPARE(loading.size(), 2);
        QCOMPARE(vm.errorMessage(), u"An unexpected error occurred."_s);
        unchanged();
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);

        // The next answer brings its own list and bounds, and clears the ticks; the message of
        // the failure before it goes with it.
        standin.server.setNextStatus(
            200, answerBytes("€", R"([{"name":"Solo","duration":4,"orSimilar":true,)"
                                  R"("freeInclusions":[],"prices":[{"reference":"R",)"
                                  R"("cost":{"amount":70.5}}]}])"));
        auto next = vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {}));
        QCOMPARE(vm.listState(), ResultsViewModel::Loading);
        unchanged();
        test::await(std::move(next));
        QCOMPARE(names(vm.filteredVehicles()), QStringList{u"Solo"_s});
        QCOMPARE(vm.priceRangeLower(), 70.0);
        QCOMPARE(vm.priceRangeUpper(), 71.0);
        QVERIFY(vm.selectedFilterOptions().isEmpty());
        QVERIFY(!vm.hasActiveFilters());
        QVERIFY(vm.errorMessage().isEmpty());
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
    }

    // A search that fails shows its failure, not the cars of an earlier search for other
    // cars: those would be chosen and booked under this search's place and dates. Only a
    // repeat for the same cars (another currency) keeps them.
    void aFailedSearchForOtherCarsShowsItsFailure_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("other currency") << u"currency"_s << true;
        QTest::newRow("same criteria") << u""_s << true;
        QTest::newRow("other pick-up place") << u"pickup"_s << false;
        QTest::newRow("other drop-off place") << u"dropoff"_s << false;
        QTest::newRow("other pick-up day") << u"pickupDate"_s << false;
        QTest::newRow("other drop-off time") << u"dropoffTime"_s << false;
        QTest::newRow("other driver's age") << u"age"_s << false;
        QTest::newRow("other residency") << u"residency"_s << false;
        QTest::newRow("no pick-up place") << u"no pickup"_s << false;
    }

    void aFailedSearchForOtherCarsShowsItsFailure()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        test::StandinFixture standin;
        ResultsViewModel vm;
        const SearchCriteria first = criteriaFrom(place(u"CDG"_s, {}), {});
        standin.server.setNextStatus(200, answerBytes("€", kTwoCars));
        test::await(vm.searchAvailability(first));
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
        const int shown = vm.filteredVehicles()->count();
        QVERIFY(shown > 0);

        SearchCriteria next = first;
        if (change == u"currency")
            next.currencyCode = u"USD"_s;
        else if (change == u"pickup")
            next.pickupLocation = place(u"ORY"_s, {});
        else if (change == u"dropoff")
            next.dropoffLocation = place(u"ORY"_s, {});
        else if (change == u"pickupDate")
            next.pickupDate = next.pickupDate.addDays(1);
        else if (change == u"dropoffTime")
            next.dropoffTime = u"11:00"_s;
        else if (change == u"age")
            next.driverAge = 25;
        else if (change == u"residency")
            next.residency = u"IE"_s;
        else if (change == u"no pickup")
            next.pickupLocation.reset();
        if (next.pickupLocation) {
            standin.server.setNextStatus(500, R"({"name":"Down"})");
            QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(vm.searchAvailability(next)));
            QCOMPARE(vm.errorMessage(), u"An unexpected error occurred."_s);
        } else {
            test::await(vm.searchAvailability(next));
            QCOMPARE(vm.errorMessage(), u"Pick-up location is required."_s);
        }
        QVERIFY(!vm.isLoading());
        QCOMPARE(vm.listState(), kept ? ResultsViewModel::Cars : ResultsViewModel::Error);
        QCOMPARE(vm.filteredVehicles()->count(), kept ? shown : 0);
        QCOMPARE(vm.hasAvailResponse(), kept);

        // One taken away comes back with the next answer.
        standin.server.setNextStatus(200, answerBytes("€", kTwoCars));
        test::await(vm.searchAvailability(first));
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
        QCOMPARE(vm.filteredVehicles()->count(), shown);
        QVERIFY(vm.errorMessage().isEmpty());
    }

    // What the screen says belongs to the latest search: a success takes an earlier message
    // away, and an answer without a list takes the list shown away too, as its cards would be
    // chosen under the new answer's reference.
    void aSuccessfulSearchClearsTheEarlierMessage()
    {
        test::StandinFixture standin;
        ResultsViewModel vm;
        test::await(vm.searchAvailability(SearchCriteria()));
        QCOMPARE(vm.errorMessage(), u"Pick-up location is required."_s);
        QCOMPARE(vm.listState(), ResultsViewModel::Error);

        standin.server.setNextStatus(200, answerBytes("€"));
        test::await(vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {})));
        QVERIFY(vm.errorMessage().isEmpty());
        QCOMPARE(vm.listState(), ResultsViewModel::Empty);

        standin.server.setNextStatus(200, answerBytes("€", kTwoCars));
        test::await(vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {})));
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
        // The same cars in another currency, without a list: no card of the earlier answer
        // stays to be chosen under this one.
        SearchCriteria inDollars = criteriaFrom(place(u"CDG"_s, {}), {});
        inDollars.currencyCode = u"USD"_s;
        standin.server.setNextStatus(200, answerBytes("$"));
        test::await(vm.searchAvailability(inDollars));
        QCOMPARE(vm.listState(), ResultsViewModel::Empty);
        QCOMPARE(vm.filteredVehicles()->count(), 0);
        QVERIFY(vm.hasAvailResponse());
    }

    void onlyTheLatestSearchPublishes()
    {
        const QByteArray body = answerBytes(
            "€",
            R"([{"name":"Late","duration":4,"orSimilar":true,"freeInclusions":[],"prices":[]}])");
        SlowFirstPeer peer(body);
        QUrl target(u"http://127.0.0.1"_s);
        target.setPort(peer.serverPort());
        standin::LoopbackRedirect redirect(serviceHost(), target);
        NetworkManager::shared().setAccessManager(&redirect);
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });

        ResultsViewModel vm;
        auto older = vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {})); // answered late
        QTRY_COMPARE(peer.connections(), 1);
        SearchCriteria newer = criteriaFrom(place(u"ORY"_s, {}), {});
        test::await(vm.searchAvailability(newer)); // answered at once
        QVERIFY(!vm.isLoading());
        vm.filteredVehicles()->setVehicles({}); // mark what the newer one left
        test::await(std::move(older));          // the older answer arrives
        QCOMPARE(vm.filteredVehicles()->count(), 0);
        QVERIFY(!vm.isLoading());
        QCOMPARE(vm.searchCriteria()->pickupLocation->iataCode, u"ORY"_s);
    }

    void answerDerivesRangeAndSortOptions()
    {
        ResultsViewModel vm;
        QCOMPARE(vm.priceRangeLower(), 0.0);
        QCOMPARE(vm.priceRangeUpper(), 1.0);
        vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
        vm.setAvailResponse(answer());
        QCOMPARE(vm.priceRangeLower(), 45.0);  // floor of the smallest first price
        QCOMPARE(vm.priceRangeUpper(), 210.0); // ceiling of the largest
        QVERIFY(vm.selectedFilterOptions().isEmpty());
        QCOMPARE(vm.availableSortOptions(),
                 (QStringList{u"Recommended"_s, u"Price"_s, u"DistanceToLocation"_s}));
        QCOMPARE(vm.selectedSortOption(), u"Recommended"_s);
        QCOMPARE(names(vm.filteredVehicles()),
                 (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s}));
        QVERIFY(!vm.hasActiveFilters());
        QCOMPARE(vm.filteredResultsCount(), 0);
    }

    // What a new search, a failed or refused one, or a new answer leaves: the chosen range and
    // the bounds of the same answer, so that no filter stays on that lets nothing through and
    // that "Reset filters" could not take off.
    void rangeGoesWithItsAnswer_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // A search that brings no answer leaves the answer, and with it the choices, as they
        // were.
        QTest::addColumn<bool>("kept");
        QTest::newRow("failed search") << u"fail"_s << 45.0 << 210.0 << true;
        QTest::newRow("refused search") << u"refuse"_s << 45.0 << 210.0 << true;
        QTest::newRow("answer without a vehicle list") << u"no list"_s << 0.0 << 1.0 << false;
        QTest::newRow("answer without cars") << u"no cars"_s << 0.0 << 1.0 << false;
        QTest::newRow("answer with fewer cars") << u"fewer"_s << 60.0 << 150.0 << false;
    }

    void rangeGoesWithItsAnswer()
    {
        QFETCH(QString, event);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(bool, kept);
        test::StandinFixture standin;
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        vm.setPriceRangeLower(80);
        vm.setPriceRangeUpper(100);
        vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
        QVERIFY(vm.hasActiveFilters());
        QCOMPARE(vm.filteredResultsCount(), 1); // B, by its first price
        QSignalSpy rangeChanged(&vm, &ResultsViewModel::vehiclePriceRangeChanged);

        AvailResponse next = answer();
        if (event == u"fail") {
            standin.server.setNextStatus(500, R"({"name":"Down"})");
            QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(vm.searchAvailability(
                                                       criteriaFrom(place(u"CDG"_s, {}), {}))));
        } else if (event == u"refuse") {
            test::await(vm.searchAvailability(criteriaFrom(std::nullopt, std::nullopt)));
            QCOMPARE(vm.errorMessage(), u"Pick-up location is required."_s);
        } else {
            if (event == u"no list")
                next.vehicles.reset();
            else if (event == u"no cars")
                next.vehicles->clear();
            else
                next.vehicles->remove(2, 2); // C at 45.5 and D at 210
            vm.setAvailResponse(next);
        }
        QCOMPARE(vm.minimumPrice(), lower);
        QCOMPARE(vm.maximumPrice(), upper);
        if (kept) {
            QCOMPARE(vm.priceRangeLower(), 80.0);
            QCOMPARE(vm.priceRangeUpper(), 100.0);
            QCOMPARE(rangeChanged.size(), 0);
            QVERIFY(vm.hasActiveFilters());
            QCOMPARE(vm.filteredResultsCount(), 1);
            vm.resetFilters();
        }
        QCOMPARE(vm.priceRangeLower(), lower);
        QCOMPARE(vm.priceRangeUpper(), upper);
        QVERIFY(rangeChanged.size() > 0);
        QVERIFY(!vm.hasActiveFilters());
        QCOMPARE(vm.filteredResultsCount(), 0);

        // A range narrowed within these bounds is taken off again by "Reset filters".
        vm.setPriceRangeUpper((lower + upper) / 2);
        QVERIFY(vm.hasActiveFilters());
        vm.resetFilters();
        QCOMPARE(vm.priceRangeLower(), lower);
        QCOMPARE(vm.priceRangeUpper(), upper);
        QVERIFY(!vm.hasActiveFilters());
    }

    // The empty message stands only where there is no list at all: a list that the answer or
    // the filters left empty shows no card and no message; a failed search shows its message
    // only while there is no list.
    void listStateTellsNoListFromAnEmptyOne()
    {
        test::StandinFixture standin;
        ResultsViewModel vm;
        QCOMPARE(vm.listState(), ResultsViewModel::Empty);
        standin.server.setNextStatus(500, R"({"name":"Down"})");
        QVERIFY_THROWS_EXCEPTION(NetworkError, test::await(vm.searchAvailability(
                                                   criteriaFrom(place(u"CDG"_s, {}), {}))));
        QCOMPARE(vm.listState(), ResultsViewModel::Error);
        ResultsViewModel fresh;
        QCOMPARE(fresh.listState(), ResultsViewModel::Empty);
        AvailResponse withoutList = answer();
        withoutList.vehicles.reset();
        fresh.setAvailResponse(withoutList);
        QCOMPARE(fresh.listState(), ResultsViewModel::Empty);

        vm.setAvailResponse(answer());
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
        QCOMPARE(vm.filteredVehicles()->count(), 8);
        // Filters that let no car through.
        vm.updateFilterSelection(u"vendorName"_s, u"Nobody"_s, true);
        applyAndWait(vm);
        QCOMPARE(vm.filteredVehicles()->count(), 0);
        QVERIFY(vm.hasFilteredVehicles());
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);

        // An answer whose list of cars is empty.
        standin.server.setNextStatus(200, answerBytes("€", "[]"));
        test::await(vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {})));
        QVERIFY(vm.hasFilteredVehicles());
        QCOMPARE(vm.filteredVehicles()->count(), 0);
        QCOMPARE(vm.listState(), ResultsViewModel::Cars);
    }

    void ticksInTwoCategories()
    {
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        waitForRows(vm);
        vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
        vm.updateFilterSelection(u"vendorName"_s, u"Coast"_s, true);
        vm.updateFilterSelection(u"transmissionType"_s, u"Manual"_s, true);
        QVERIFY(vm.hasActiveFilters());
        // The ticks and the count show at once; the rest comes from the pass on the thread
        // pool.
        QCOMPARE(rowsOf(vm, u"vendorName"_s).filter(u"ticked"_s).size(), 2);
        QCOMPARE(vm.filteredResultsCount(), 2); // B and E; G has no price
        waitForRows(vm);

        // Rows: every option of a ticked category stays available; others follow the ticks.
        QCOMPARE(
            rowsOf(vm, u"vendorName"_s),
            (QStringList{u"Alder|y|€80|ticked"_s, u"Brook|y|€45.5"_s, u"Coast|y|€99.99|ticked"_s}));
        QCOMPARE(rowsOf(vm, u"transmissionType"_s),
                 (QStringList{u"|y|€60"_s, u"Automatic|y|€120.4"_s, u"Manual|y|€80|ticked"_s,
                              u"automatic|y|€150"_s}));
        QCOMPARE(rowsOf(vm, u"passengerQuantity"_s), QStringList{u"|y|€80"_s});

        applyAndWait(vm);
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"B"_s, u"E"_s}));

        // Deselecting the last tick of a category removes the category.
        vm.updateFilterSelection(u"transmissionType"_s, u"Manual"_s, false);
        QVERIFY(!vm.selectedFilterOptions().contains(u"transmissionType"_s));
        applyAndWait(vm);
        QCOMPARE(names(vm.filteredVehicles()),
                 (QStringList{u"A"_s, u"B"_s, u"E"_s, u"F"_s, u"H"_s}));
    }

    // The same text composed by one offer and decomposed by another is one option, and its
    // tick keeps both offers.
    void filtersCompareComposedText()
    {
        AvailResponse response = answer();
        QList<VehicleResponse> &offers = *response.vehicles;
        offers[0].vendorName = u"Caf\u00e9"_s;
        offers[1].vendorName = u"Cafe\u0301"_s;
        ResultsViewModel vm;
        vm.setAvailResponse(response);
        waitForRows(vm);
        const QStringList vendors = rowsOf(vm, u"vendorName"_s);
        QCOMPARE(vendors.filter(u"Caf"_s).size(), 1);
        QVERIFY(vendors.filter(u"Caf"_s).first().startsWith(u"Caf\u00e9|y|"_s));

        vm.updateFilterSelection(u"vendorName"_s, u"Cafe\u0301"_s, true);
        QVERIFY(
            rowsOf(vm, u"vendorName"_s).contains(vendors.filter(u"Caf"_s).first() + u"|ticked"_s));
        applyAndWait(vm);
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"A"_s, u"B"_s}));
    }

    // A tick while a pass runs: that pass publishes no rows; the one after it does, once.
    void ticksDuringAPassPublishTheLatestRows()
    {
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        waitForRows(vm);
        QSignalSpy refreshed(&vm, &ResultsViewModel::filterOptionsRefreshed);
        QSignalSpy reset(vm.filterOptions(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(vm.filterOptions(), &QAbstractItemModel::dataChanged);
        vm.updateFilterSelection(u"vendorName"_s, u"Brook"_s, true);
        // The tick moves in its row at once, before any pass.
        QCOMPARE(changed.size(), 1);
        const QModelIndex brook = changed.first().at(0).toModelIndex();
        QCOMPARE(changed.first().at(1).toModelIndex(), brook);
        QCOMPARE(brook.data(FilterOptionsModel::TitleRole).toString(), u"Brook"_s);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int>{FilterOptionsModel::TickedRole});
        vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
        vm.setPriceRangeUpper(100);
        QVERIFY(refreshed.wait(5000));
        test::letBackgroundWorkEnd(); // every pass has ended
        QCOMPARE(refreshed.size(), 1);
        // The same answer's options stay the same rows: changes move in place.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rowsOf(vm, u"vendorName"_s).filter(u"ticked"_s).size(), 2);
    }

    void priceRangeAndSorting()
    {
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        // A bound taken from a price point keeps the price it came from.
        vm.setPriceRangeLower(float(99.99));
        vm.setPriceRangeUpper(float(120.4));
        vm.setSelectedSortOption(u"Price"_s);
        applyAndWait(vm);
        // B passes by its second price; offers without a price entry come last (E).
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"B"_s, u"A"_s, u"E"_s}));

        vm.setSelectedSortOption(u"DistanceToLocation"_s);
        applyAndWait(vm);
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"A"_s, u"B"_s, u"E"_s}));

        // Reset widens the range and clears ticks, keeps the sort and the list shown.
        vm.updateFilterSelection(u"vendorName"_s, u"Brook"_s, true);
        vm.resetFilters();
        QVERIFY(!vm.hasActiveFilters());
        QCOMPARE(vm.selectedSortOption(), u"DistanceToLocation"_s);
        QCOMPARE(vm.filteredVehicles()->count(), 3);
    }

    void filterPassUsesTheTicksOfTheTap()
    {
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        vm.updateFilterSelection(u"vendorName"_s, u"Brook"_s, true);
        QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
        vm.startApplyFilters();
        vm.updateFilterSelection(u"vendorName"_s, u"Brook"_s, false); // after the tap
        QVERIFY(applied.wait(5000));
        QCOMPARE(names(vm.filteredVehicles()), (QStringList{u"C"_s, u"D"_s}));
    }

    // Two "Show results" in a row whose passes end in either order: the list of the later tap
    // shows, once; the earlier pass, overtaken, publishes nothing.
    void theLaterShowResultsWins_data()
    {
        QTest::addColumn<bool>("laterEndsFirst");
        QTest::newRow("in order") << false;
        QTest::newRow("out of order") << true;
    }
    void theLaterShowResultsWins()
    {
        QFETCH(bool, laterEndsFirst);
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        test::letBackgroundWorkEnd(); // the rows and the offer table are in
        QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
        QList<QObject *> passes;
        {
            HeldOutcomes held;
            QCOMPARE(vm.selectedSortOption(), u"Recommended"_s);
            vm.startApplyFilters();
            vm.setSelectedSortOption(u"Price"_s);
            vm.startApplyFilters();
            filtering::passPool()->waitForDone();
            QCoreApplication::sendPostedEvents();
            // Each pass reports its start as the tap hands it over: the earlier one's comes first.
            passes = held.receivers();
            QCOMPARE(passes.size(), 2);
            held.stopHolding();
            if (laterEndsFirst)
                std::reverse(passes.begin(), passes.end());
            for (QObject *pass : std::as_const(passes))
                held.deliver(pass);
        }
        test::letBackgroundWorkEnd();
        QCOMPARE(names(vm.filteredVehicles()),
                 (QStringList{u"C"_s, u"B"_s, u"F"_s, u"A"_s, u"H"_s, u"D"_s, u"E"_s}));
        QCOMPARE(applied.size(), 1);
    }

    void newAnswerOvertakesARunningPass()
    {
        ResultsViewModel vm;
        vm.setAvailResponse(answer());
        vm.updateFilterSelection(u"vendorName"_s, u"Brook"_s, true);
        QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
        vm.startApplyFilters();
        AvailResponse next = answer();
        next.vehicles->removeLast();
        vm.setAvailResponse(next);
        test::letBackgroundWorkEnd(); // the overtaken pass has ended
        QCOMPARE(applied.size(), 0);
        QCOMPARE(vm.filteredVehicles()->count(), 7);
    }

    // The count a tick shows at once, read from the offers or from the table read from them
    // on the thread pool: both agree, whichever the view model has at hand.
    void countsAgreeWithTheTable_data()
    {
        QTest::addColumn<FilterSelection>("selection");
        QTest::addColumn<float>("lower");
        QTest::addColumn<float>("upper");
        QTest::addColumn<qsizetype>("expected");
        QTest::newRow("nothing ticked, full range")
            << FilterSelection{} << 0.0f << 300.0f << qsizetype(7); // G has no price
        QTest::newRow("two categories")
            << FilterSelection{{u"vendorName"_s, {u"Alder"_s, u"Coast"_s}},
                               {u"transmissionType"_s, {u"Manual"_s}}}
            << 0.0f << 300.0f << qsizetype(2);
        QTest::newRow("any of its prices in range")
            << FilterSelection{{u"vendorName"_s, {u"Alder"_s}}} << 100.0f << 130.0f
            << qsizetype(2); // A, and B by its second price
        QTest::newRow("a bound from a price point keeps it")
            << FilterSelection{} << float(99.99) << float(99.99) << qsizetype(1);
        QTest::newRow("composed tick, decomposed offer")
            << FilterSelection{{u"vendorName"_s, {u"Caf\u00e9"_s}}} << 0.0f << 300.0f
            << qsizetype(2);
        QTest::newRow("an option no offer has")
            << FilterSelection{{u"vendorName"_s, {u"Nobody"_s}}} << 0.0f << 300.0f << qsizetype(0);
        QTest::newRow("an unknown category restricts nothing")
            << FilterSelection{{u"colour"_s, {u"Red"_s}}} << 0.0f << 300.0f << qsizetype(7);
        QTest::newRow("a range without offers")
            << FilterSelection{} << 300.0f << 400.0f << qsizetype(0);
    }

    void countsAgreeWithTheTable()
    {
        QFETCH(FilterSelection, selection);
        QFETCH(float, lower);
        QFETCH(float, upper);
        QFETCH(qsizetype, expected);
        QList<VehicleResponse> offers = *answer().vehicles;
        offers[2].vendorName = u"Caf\u00e9"_s;
        offers[3].vendorName = u"Cafe\u0301"_s;
        const PriceRange range{lower, upper};
        QCOMPARE(filtering::countMatching(offers, selection, range), expected);
        QCOMPARE(filtering::countMatching(filtering::offerTable(offers), selection, range),
                 expected);
        QCOMPARE(filtering::countMatching(filtering::offerTable({}), selection, range), 0);
    }

    // A new choice of the same offers changes the rows in place, with signals that a view can
    // follow row by row; only offers of another answer reset the list.
    void listTakesANewChoiceInPlace_data()
    {
        QTest::addColumn<QList<qsizetype>>("before");
        QTest::addColumn<QList<qsizetype>>("after");
        QTest::addColumn<bool>("sameOffers");
        QTest::addColumn<QStringList>("expected");
        const QList<qsizetype> all{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("fewer") << all << QList<qsizetype>{1, 4} << true
                               << QStringList{u"B"_s, u"E"_s};
        QTest::newRow("more") << QList<qsizetype>{1, 4} << all << true
                              << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s,
                                             u"E"_s, u"F"_s, u"G"_s, u"H"_s};
        QTest::newRow("reordered, first kept")
            << QList<qsizetype>{0, 1, 2, 3} << QList<qsizetype>{0, 3, 2, 1} << true
            << QStringList{u"A"_s, u"D"_s, u"C"_s, u"B"_s};
        QTest::newRow("to none") << QList<qsizetype>{0, 1} << QList<qsizetype>{} << true
                                 << QStringList{};
        QTest::newRow("from none")
            << QList<qsizetype>{} << QList<qsizetype>{5, 3} << true << QStringList{u"F"_s, u"D"_s};
        QTest::newRow("another answer")
            << all << QList<qsizetype>{1, 4} << false << QStringList{u"B"_s, u"E"_s};
    }

    void listTakesANewChoiceInPlace()
    {
        QFETCH(QList<qsizetype>, before);
        QFETCH(QList<qsizetype>, after);
        QFETCH(bool, sameOffers);
        QFETCH(QStringList, expected);
        const QList<VehicleResponse> offers = *answer().vehicles;
        VehicleListModel model;
        model.setVehicles(offers, before);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &VehicleListModel::countChanged);
        // Every row a view holds shows, after the signals, the offer of its new place.
        QStringList seen = names(&model);
        const auto follow = [&] {
            QStringList now;
            for (int row = 0; row < model.rowCount(); ++row)
                now.append(model.index(row).data(VehicleListModel::NameRole).toString());
            return now;
        };
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) {
                    seen.remove(first, last - first + 1);
                });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        seen.insert(row,
                                    model.index(row).data(VehicleListModel::NameRole).toString());
                });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &to) {
                    for (int row = from.row(); row <= to.row(); ++row)
                        seen[row] = model.index(row).data(VehicleListModel::NameRole).toString();
                });

        model.setVehicles(sameOffers ? offers : *answer().vehicles, after);

        QCOMPARE(follow(), expected);
        QCOMPARE(names(&model), expected);
        QCOMPARE(resets.size(), sameOffers ? 0 : 1);
        if (sameOffers)
            QCOMPARE(seen, expected);
        QCOMPARE(counts.size(), before.size() == after.size() ? 0 : 1);
        QCOMPARE(model.count(), expected.size());
    }

    void currencyChangeRepeatsTheSearch()
    {
        test::StandinFixture standin;
        ResultsViewModel vm;
        standin.server.setNextStatus(200, answerBytes("€"));
        test::await(vm.searchAvailability(criteriaFrom(place(u"CDG"_s, {}), {})));
        standin.redirect->clearSent();

        standin.server.setNextStatus(200, answerBytes("£"));
        QSignalSpy loading(&vm, &ResultsViewModel::isLoadingChanged);
        vm.changeCurrency(Currency{u"GBP"_s, u"British Pound"_s});
        QCOMPARE(vm.selectedCurrency()->code, u"GBP"_s);
        QCOMPARE(vm.searchCriteria()->currencyCode, u"GBP"_s);
        QTRY_COMPARE(loading.size(), 2);
        QCOMPARE(sentAvailParams(standin)[u"currencyCode"_s].toString(), u"GBP"_s);
        QCOMPARE(vm.currencySymbol(), u"£"_s);

        // Without criteria the currency is only remembered.
        ResultsViewModel fresh;
        fresh.updateCurrency(Currency{u"USD"_s, u"US Dollar"_s});
        QVERIFY(!fresh.hasSearchCriteria());
        QCOMPARE(fresh.selectedCurrency()->code, u"USD"_s);
    }

private:
    std::unique_ptr<test::IsolatedSettings> m_settings;
};

QTEST_GUILESS_MAIN(TestResultsViewModel)
#include "tst_resultsviewmodel.moc"
