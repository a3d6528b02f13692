#include "Await.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"

#include "features/search/ResidencyListModel.h"
#include "features/search/SearchViewModel.h"
#include "shell/ConfigViewModel.h"
#include "shell/UserDefaultsService.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The id defaults to the name, so a test passes one only where it must tell the two apart. A null
// `type` leaves the location's type unset, which is how the grouping test gets an untyped place.
Location place(const char *type, const char *name, std::optional<QString> id = {})
{
    Location location;
    if (type)
        location.type = QString::fromUtf8(type);
    location.name = QString::fromUtf8(name);
    location.id = id ? id : QString::fromUtf8(name);
    return location;
}

// A location service that records what it was asked and answers after `delayMs`.
struct FakeLocations
{
    struct Call
    {
        QString text;
        // Counted from the call to search(), on the fake's own clock.
        qint64 atMs;
    };
    QList<Call> calls;
    QElapsedTimer clock;
    // This hook and `delayMs` receive the searched text, so one fake can answer or delay each
    // search differently.
    std::function<QList<Location>(const QString &)> answer = [](const QString &) {
        return QList<Location>{};
    };
    std::function<int(const QString &)> delayMs = [](const QString &) { return 0; };
    // Read when a search begins; changing it later does not alter a search that is already
    // waiting.
    bool fail = false;

    SearchViewModel::LocationSearch search()
    {
        // The clock must run before anything reads it: the recorded calls do, and so does the
        // typing test when it notes the last keystroke.
        clock.start();
        // The closure holds a pointer to this fake, so the fake must outlive the searches started
        // through it.
        return [this](QString text) -> QCoro::Task<QList<Location>> {
            calls.append({text, clock.elapsed()});
            // Everything needed from the fake goes into locals before the first suspension. After
            // `co_await` the coroutine uses only its own frame, so a hook swapped in the meantime
            // cannot change this answer.
            const int delay = delayMs(text);
            const bool failing = fail;
            const QList<Location> result = answer(text);
            // Without a delay the coroutine never suspends, and its result is ready as soon as the
            // call returns.
            if (delay > 0) {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(delay);
                co_await timer;
            }
            // Thrown after the wait, so a delayed failure arrives as late as a delayed answer
            // would.
            if (failing)
                throw std::runtime_error("The location service is unreachable.");
            co_return result;
        };
    }
};

// Fills in only the fields that residency is derived from and leaves the others at their defaults.
ConfigResponse configWith(QList<Country> countries, QString countryCode)
{
    ConfigResponse config;
    config.countryCode = countryCode;
    config.countries = std::move(countries);
    return config;
}

// The dialling code is a filler and the currency code stays empty; these tests look only at name
// and code.
Country country(const char *name, const char *code)
{
    return Country{QString::fromUtf8(name), u"+1"_s, QString::fromUtf8(code), std::nullopt};
}

// Keeps the order of the list, so comparing the result checks the order of places as well as their
// presence.
QStringList names(const QList<Location> &locations)
{
    QStringList out;
    for (const Location &l : locations)
        out.append(l.nameText());
    return out;
}

// The location search's pause in these tests.
constexpr int testPauseMs = 300;

} // namespace

class TestSearchViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingWaitsForAPause()
    {
        // The traveller's pause is one second; the tests shorten it.
        QCOMPARE(SearchViewModel().debounceInterval(), 1000);

        // The keystrokes fall at about 0, 100 and 200 ms, so the search is due at about 500 ms. If
        // a keystroke did not restart the wait, the search would come at about 300 ms, only 100 ms
        // after the last key, and the time check below would fail.
        FakeLocations fake;
        SearchViewModel model;
        model.setDebounceInterval(testPauseMs);
        model.setLocationSearch(fake.search());
        // Each keystroke starts the wait again: only the last text is searched, a whole pause
        // after it. The keystrokes come a third of a pause apart; the sleeps between them run
        // no events, so however long they take, no wait can end before the next keystroke.
        model.searchTextChanged(u"Dub"_s);
        QThread::msleep(testPauseMs / 3);
        model.searchTextChanged(u"Dubl"_s);
        QThread::msleep(testPauseMs / 3);
        // Taken before the last keystroke, so the measured gap can only be longer than the real
        // pause, never shorter.
        const qint64 lastKeyAt = fake.clock.elapsed();
        model.searchTextChanged(u"Dublin"_s);
        // No event has been processed yet, so this shows that typing does not search from within
        // the call itself.
        QVERIFY(fake.calls.isEmpty());
        QTRY_COMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls.first().text, u"Dublin"_s);
        QVERIFY2(fake.calls.first().atMs >= lastKeyAt + testPauseMs,
                 qPrintable(QString::number(fake.calls.first().atMs - lastKeyAt)));
        // A wait that ended after its search would be due again by now.
        tarvo::test::letTimePass(2ms * testPauseMs);
        QCOMPARE(fake.calls.size(), 1);
    }

    void shortTextsSearchNothing_data()
    {
        // A null `searched` means that no search may happen; otherwise it is the exact text of the
        // single search expected.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("searched");
        QTest::newRow("two letters") << QStringList{u"D"_s, u"Du"_s} << QString();
        // The first text is long enough to start a wait, and the second must call that wait off.
        QTest::newRow("cleared") << QStringList{u"Dub"_s, u""_s} << QString();
        // Spaces are neither trimmed nor skipped in the count, and they reach the service
        // unchanged.
        QTest::newRow("three spaces count") << QStringList{u"   "_s} << u"   "_s;
        // One letter with its accent composed from two code points is one character.
        QTest::newRow("characters, not code units") << QStringList{u"e\u0301a"_s} << QString();
    }
    void shortTextsSearchNothing()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, searched);
        FakeLocations fake;
        SearchViewModel model;
        model.setDebounceInterval(testPauseMs);
        model.setLocationSearch(fake.search());
        // The texts follow one another without the event loop running, so only the state after the
        // last one decides whether a search is due.
        for (const QString &text : typed)
            model.searchTextChanged(text);
        // The pause has ended by then: its timer fell due first.
        tarvo::test::letTimePass(2ms * testPauseMs);
        QCOMPARE(fake.calls.size(), searched.isNull() ? 0 : 1);
        if (!searched.isNull())
            QCOMPARE(fake.calls.first().text, searched);
    }

    // Setting the text directly takes another path than typing, and it too must cancel a wait that
    // typing has begun.
    void closingTheListBeforeTheWaitEndsSearchesNothing()
    {
        FakeLocations fake;
        SearchViewModel model;
        model.setDebounceInterval(testPauseMs);
        model.setLocationSearch(fake.search());
        model.searchTextChanged(u"Dublin"_s);
        // The panel clears the text when the list closes.
        model.setSearchedLocationText(QString());
        tarvo::test::letTimePass(2ms * testPauseMs);
        QVERIFY(fake.calls.isEmpty());
    }

    void groupsByKindInFixedOrder()
    {
        // Mixes the kinds so that neither the order of groups nor their membership can come from
        // the order of the answer. The type is matched by case: "AIRPORT" is not an airport, and
        // it lands among the districts together with the unknown type and the missing one.
        const QList<Location> answer{
            place("railway", "R1"),      place("airport", "A1"),    place("AIRPORT", "Capital"),
            place("seaport", "Unknown"), place(nullptr, "Untyped"), place("region", "G1"),
            place("airport", "A2"),      place("terminal", "T1"),   place("country", "C1"),
            place("city", "City1"),
        };
        const QList<LocationGroup> groups = LocationGroupsModel::group(answer);
        QStringList kinds;
        for (const LocationGroup &g : groups)
            kinds.append(locationTypes::rawValue(g.kind));
        QCOMPARE(kinds, (QStringList{u"airport"_s, u"city"_s, u"district"_s, u"railway"_s,
                                     u"region"_s, u"terminal"_s, u"country"_s}));
        // Within a group the places keep the order of the answer: A1 comes before A2 although
        // other kinds stand between them.
        QCOMPARE(names(groups.at(0).locations), (QStringList{u"A1"_s, u"A2"_s}));
        QCOMPARE(names(groups.at(2).locations),
                 (QStringList{u"Capital"_s, u"Unknown"_s, u"Untyped"_s}));
        QCOMPARE(names(groups.at(3).locations), QStringList{u"R1"_s});

        // The list model: each group's title row, then its places.
        LocationGroupsModel model;
        model.setLocations(answer);
        // One title row per group is added to the places: 10 places in 7 groups make 17 rows.
        QCOMPARE(model.count(), answer.size() + groups.size());
        const auto role = [&model](int row, int r) {
            return model.data(model.index(row), r).toString();
        };
        QStringList rows;
        for (int row = 0; row < model.count(); ++row) {
            // Title rows get a "# " prefix here, so that one list of strings shows both the text
            // of a row and whether it is a title.
            rows.append(model.data(model.index(row), LocationGroupsModel::IsHeaderRole).toBool()
                            ? u"# "_s + role(row, LocationGroupsModel::TitleRole)
                            : role(row, LocationGroupsModel::NameRole));
        }
        // Two titles occur twice: terminals share theirs with railway stations, and countries
        // share theirs with cities. They remain separate groups, so a title does not identify a
        // kind.
        QCOMPARE(rows,
                 (QStringList{u"# Airports"_s, u"A1"_s, u"A2"_s, u"# City Stations"_s, u"City1"_s,
                              u"# Districts"_s, u"Capital"_s, u"Unknown"_s, u"Untyped"_s,
                              u"# Railway Stations"_s, u"R1"_s, u"# Regions"_s, u"G1"_s,
                              u"# Railway Stations"_s, u"T1"_s, u"# City Stations"_s, u"C1"_s}));
        // Row 14 is T1. Its title reads like that of the railway group, but its kind is still the
        // terminal's own.
        QCOMPARE(role(14, LocationGroupsModel::KindRole), u"terminal"_s);
        // Row 8 is the untyped place; asking for a group title works from a place's row as well as
        // from the title row.
        QCOMPARE(model.groupTitleAt(8), u"Districts"_s);
        // Row 0 is a title and has no location, so callers must check the result before using it.
        QVERIFY(!model.locationAt(0));
        QCOMPARE(model.locationAt(1)->nameText(), u"A1"_s);
        // Each word gets an upper-case first letter and the rest is lowered, whatever the case of
        // the input.
        QCOMPARE(LocationGroupsModel::capitalized(u"rAILWAY stations"_s), u"Railway Stations"_s);

        model.setLocations({});
        QCOMPARE(model.count(), 0);
        QVERIFY(model.groups().isEmpty());
    }

    void failureKeepsTheLastAnswer()
    {
        FakeLocations fake;
        fake.answer = [](const QString &) { return QList<Location>{place("airport", "A1")}; };
        SearchViewModel model;
        model.setLocationSearch(fake.search());
        // Awaiting fetchLocations means that the answer has been stored, or the failure noted,
        // before the next check.
        tarvo::test::await(model.fetchLocations(u"Dub"_s));
        QCOMPARE(names(model.locations()), QStringList{u"A1"_s});
        QVERIFY(!model.errorMessage());

        fake.fail = true;
        tarvo::test::await(model.fetchLocations(u"Dubl"_s));
        QVERIFY(model.errorMessage().has_value());
        // The text of the thrown exception must reach the message shown to the user.
        QVERIFY(model.errorMessage()->contains(u"unreachable"_s));
        // Neither the plain list nor the grouped model is emptied by a failure.
        QCOMPARE(names(model.locations()), QStringList{u"A1"_s});
        QCOMPARE(model.groupedLocations()->groups().size(), 1);

        fake.fail = false;
        fake.answer = [](const QString &) { return QList<Location>{place("city", "C1")}; };
        tarvo::test::await(model.fetchLocations(u"Cork"_s));
        QCOMPARE(names(model.locations()), QStringList{u"C1"_s});
        // A later success replaces the places but does not clear the message, so a present message
        // does not mean that the latest search failed.
        QVERIFY(model.errorMessage().has_value());
    }

    void anOlderAnswerArrivingLateIsDropped()
    {
        FakeLocations fake;
        fake.answer = [](const QString &text) {
            // The temporary byte array lives until the end of this expression, and place() copies
            // the text before then.
            return QList<Location>{place("airport", text.toUtf8().constData())};
        };
        // "Dub" takes 400 ms and any other text 20 ms, so the search begun first answers last.
        fake.delayMs = [](const QString &text) { return text == u"Dub"_s ? 400 : 20; };
        SearchViewModel model;
        model.setLocationSearch(fake.search());

        // Kept without being awaited, so that it is still under way when the second search starts.
        auto older = model.fetchLocations(u"Dub"_s);
        tarvo::test::await(model.fetchLocations(u"Dublin"_s));
        QCOMPARE(names(model.locations()), QStringList{u"Dublin"_s});
        // The late answer has now arrived too, and it must not overwrite the newer one.
        tarvo::test::await(std::move(older));
        QCOMPARE(names(model.locations()), QStringList{u"Dublin"_s});

        // In order, each answer replaces the one before.
        tarvo::test::await(model.fetchLocations(u"Cork"_s));
        QCOMPARE(names(model.locations()), QStringList{u"Cork"_s});
    }

    // The flag of setLocationAt picks the leg: true sets the drop-off, false the pickup. The other
    // leg must stay as it was, both on setting and on clearing.
    void choosingALocationSetsOneLeg()
    {
        SearchViewModel model;
        // The ids differ from the names here, so the checks below show that the whole location is
        // taken over and not just its name.
        model.groupedLocations()->setLocations({place("airport", "Dublin Airport", u"DUB-A"_s),
                                                place("railway", "Heuston", u"HEU"_s)});
        QSignalSpy changes(&model, &SearchViewModel::searchCriteriaChanged);
        // Rows: the airports' title, Dublin Airport, the railway stations' title, Heuston.
        model.setLocationAt(2, true);
        // Row 2 is a title, so choosing it changes nothing and emits no signal.
        QCOMPARE(changes.size(), 0);
        model.setLocationAt(3, true);
        QCOMPARE(changes.size(), 1);
        QVERIFY(!model.searchCriteria().pickupLocation);
        QCOMPARE(model.searchCriteria().dropoffLocation->nameText(), u"Heuston"_s);
        QCOMPARE(model.dropoffLocationName(), u"Heuston"_s);

        model.setLocationAt(1, false);
        QCOMPARE(model.searchCriteria().pickupLocation->idText(), u"DUB-A"_s);
        QCOMPARE(model.searchCriteria().dropoffLocation->idText(), u"HEU"_s);
        model.clearDropoffLocation();
        QVERIFY(!model.searchCriteria().dropoffLocation);
        QCOMPARE(model.searchCriteria().pickupLocation->idText(), u"DUB-A"_s);
    }

    void driverAgeInput_data()
    {
        // `shown` is the text handed back for the input field, and `age` is what the model holds
        // afterwards. A model starts at 30, so 30 in a row means that the input did not count as a
        // number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("age");
        QTest::newRow("two digits") << u"45"_s << u"45"_s << qint64(45);
        // Cut to two characters before it is read: "456" becomes "45" and the age 45, not 456.
        QTest::newRow("third digit cut") << u"456"_s << u"45"_s << qint64(45);
        QTest::newRow("empty keeps the age") << u""_s << u""_s << qint64(30);
        QTest::newRow("letters keep the age") << u"ab"_s << u"ab"_s << qint64(30);
        // No lower limit applies at this point: a sign is accepted and the negative age is stored.
        QTest::newRow("signed") << u"-5"_s << u"-5"_s << qint64(-5);
        QTest::newRow("plus") << u"+7"_s << u"+7"_s << qint64(7);
        QTest::newRow("non-ASCII digits are no number")
            << u"\u0664\u0665"_s << u"\u0664\u0665"_s << qint64(30);
    }
    void driverAgeInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, age);
        SearchViewModel model;
        QCOMPARE(model.driverAgeTextChanged(typed), shown);
        QCOMPARE(model.driverAge(), age);
    }

    void residencyFollowsTheConfiguration_data()
    {
        // `shown` is the name in the row and `sent` the code in the search criteria. They are
        // separate columns because they can differ: with no matching preset the row is blank while
        // the criteria keep their code.
        QTest::addColumn<QList<Country>>("countries");
        QTest::addColumn<QString>("presetCode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        const QList<Country> withIreland{country("Ireland", "IE"), country("France", "FR")};
        const QList<Country> withoutIreland{country("United Kingdom", "GB"),
                                            country("France", "FR")};
        QTest::newRow("listed country kept over the preset")
            << withIreland << u"FR"_s << u"Ireland"_s << u"IE"_s;
        // The row falls back to the preset country; the search must send that one too.
        QTest::newRow("unlisted country: the preset is shown and sent")
            << withoutIreland << u"GB"_s << u"United Kingdom"_s << u"GB"_s;
        QTest::newRow("no preset: nothing shown, criteria unchanged")
            << withoutIreland << u"XX"_s << QString() << u"IE"_s;
    }
    void residencyFollowsTheConfiguration()
    {
        QFETCH(QList<Country>, countries);
        QFETCH(QString, presetCode);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        ConfigViewModel config;
        SearchViewModel model;
        // Connected while the configuration is still empty, so the values checked later must come
        // from the model reacting to the change.
        model.setConfig(&config);
        QCOMPARE(model.residencyName(), QString());
        // The criteria start with this code before any configuration arrives, which is why the
        // lists differ in whether they contain Ireland.
        QCOMPARE(model.searchCriteria().countryCode, u"IE"_s);

        config.setConfigResponse(configWith(countries, presetCode));
        QCOMPARE(model.residencyName(), shown);
        // The country code and the residency in the criteria must move together, while the
        // currency does not follow the country.
        QCOMPARE(model.searchCriteria().countryCode, sent);
        QCOMPARE(model.searchCriteria().residency, sent);
        QCOMPARE(model.searchCriteria().currencyCode, u"EUR"_s);

        // A pick from the list is what the row shows and what is sent.
        model.setResidencyCountryCode(u"FR"_s);
        QCOMPARE(model.residencyName(), u"France"_s);
        QCOMPARE(model.searchCriteria().countryCode, u"FR"_s);
        QCOMPARE(model.searchCriteria().residency, u"FR"_s);
    }

    void residencyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty lists all")
            << u""_s << QStringList{u"Ireland"_s, u"United Kingdom"_s, u"Germany"_s, u"Gabon"_s};
        QTest::newRow("middle of a name, any case")
            << u"KiNg"_s << QStringList{u"United Kingdom"_s};
        QTest::newRow("code matches too") << u"ga"_s << QStringList{u"Gabon"_s};
        // None of the names contains "gb", so only the code can produce this match.
        QTest::newRow("code of a name without it") << u"gb"_s << QStringList{u"United Kingdom"_s};
        // The typed text is not trimmed, and no name or code ends in a space.
        QTest::newRow("trailing space must match") << u"ireland "_s << QStringList{};
        QTest::newRow("no match") << u"zz"_s << QStringList{};
    }
    void residencyFilter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        ConfigViewModel config;
        config.setConfigResponse(
            configWith({country("Ireland", "IE"), country("United Kingdom", "GB"),
                        country("Germany", "DE"), country("Gabon", "GA")},
                       u"IE"_s));
        ResidencyListModel model;
        model.setConfig(&config);
        model.setSearchedText(text);
        // Collects all rows in model order, so the comparison also checks that filtering keeps the
        // configuration's order.
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.data(model.index(row), ResidencyListModel::NameRole).toString());
        QCOMPARE(shown, expected);
    }

    // Against the stand-in service: the wait ends in exactly one "/locations" request.
    void oneRequestAgainstTheService()
    {
        // Must exist before the identifier below is stored, so that the write goes to the isolated
        // settings.
        tarvo::test::IsolatedSettings settings;
        tarvo::test::StandinFixture standin;
        UserDefaultsService::shared().setPtid(u"search-tests"_s);
        ConfigViewModel config;
        tarvo::test::await(config.fetchConfigAsync());
        QCOMPARE(config.status(), u"SUCCESS"_s);
        // Drops the configuration request from the record, so the count below covers only what the
        // search sends.
        standin.redirect->clearSent();

        // No search function is set here, so the model uses its built-in one, which goes to the
        // service.
        SearchViewModel model;
        model.setDebounceInterval(testPauseMs);
        model.searchTextChanged(u"D"_s);
        model.searchTextChanged(u"Du"_s);
        model.searchTextChanged(u"Dub"_s);
        QTRY_VERIFY_WITH_TIMEOUT(model.groupedLocations()->count() > 0, 5000);
        // Every pause begun by then has ended.
        tarvo::test::letTimePass(2ms * testPauseMs);

        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().url.path().endsWith(u"/locations"_s));
        const QUrlQuery query(sent.first().url);
        // Compares the complete decoded query, so an additional parameter would fail as well.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{u"searchString"_s, u"Dub"_s}}));

        // The mixed answer comes grouped in the fixed order.
        QStringList titles;
        for (const LocationGroup &g : model.groupedLocations()->groups())
            titles.append(locationTypes::rawValue(g.kind));
        QCOMPARE(titles.first(), u"airport"_s);
        QVERIFY(titles.indexOf(u"city"_s) < titles.indexOf(u"railway"_s));
    }
};

// The timers and awaited tasks need the application object that this macro creates. The moc
// include after it is required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSearchViewModel)
#include "tst_searchviewmodel.moc"
