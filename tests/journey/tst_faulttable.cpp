// The journey on a bad network: every screen meets every way its requests can go wrong, and
// keeps a clear state, the traveller's input and a single request each time.

#include "JourneyDriver.h"

#include "models/availability/SearchCriteria.h"
#include "shell/SessionGate.h"

#include <QSignalSpy>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using standin::Fault;
using standin::FaultMode;
using test::Journey;

namespace {

// Held back well within the idle timeout, so a slow answer still arrives.
constexpr auto kSlow = 900ms;
constexpr qsizetype kOversize = 640 << 10;

const QString kUnexpected = u"An unexpected error occurred."_s;
const QString kBookingFailed = u"We could not make your booking. Please try again."_s;
const QString kOutcomeUnknown = u"We could not tell whether your booking was made. Please check "
                                "your email for a confirmation before you try again."_s;
const QString kBookedUnread = u"Your booking has been made, but its details could not be shown. "
                              "Your confirmation email has them."_s;

struct ModeName
{
    FaultMode mode;
    const char *name;
};

constexpr ModeName kModes[] = {
    {FaultMode::slow, "slow"},
    {FaultMode::noAnswer, "no answer"},
    {FaultMode::clientError, "4xx JSON"},
    {FaultMode::clientErrorBare, "4xx bare"},
    {FaultMode::serverError, "5xx JSON"},
    {FaultMode::serverErrorBare, "5xx HTML"},
    {FaultMode::malformedJson, "malformed JSON"},
    {FaultMode::truncated, "truncated"},
    {FaultMode::invalidUtf8, "invalid UTF-8"},
    {FaultMode::reset, "reset"},
    {FaultMode::oversize, "oversize"},
    {FaultMode::unauthorized, "401"},
};

QString fileName(QString text)
{
    return text.remove(u'/').replace(u' ', u'_').replace(u'-', u'_').toLower();
}

} // namespace

class TestFaultTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<Journey> m_journey;
    QString m_stage;
    // The step at which the last journey stopped short of its screen, for the failure message.
    QString m_stoppedAt;

    // The journey for `stage`, kept from the row before when it is the same stage.
    Journey *journeyFor(const QString &stage)
    {
        if (m_journey && m_stage == stage)
            return m_journey.get();
        m_journey.reset();
        auto journey = std::make_unique<Journey>();
        m_stoppedAt.clear();
        const auto step = [this](const char *name, bool done) {
            if (!done && m_stoppedAt.isEmpty())
                m_stoppedAt = QString::fromLatin1(name);
            return done;
        };
        bool ready = step("open", journey->open());
        if (ready && stage != u"panel")
            ready = step("pickDublinAirport", journey->pickDublinAirport());
        if (ready && stage != u"panel" && stage != u"results")
            ready = step("searchCars", journey->searchCars());
        if (ready && (stage == u"options" || stage == u"checkout"))
            ready = step("viewDeal", journey->viewDeal())
                    && step("continueToProtection", journey->continueToProtection())
                    && step("chooseOptions", journey->chooseOptions());
        if (ready && stage == u"checkout")
            ready = step("continueToCheckout", journey->continueToCheckout())
                    && step("fillDriverAndConsent", journey->fillDriverAndConsent());
        if (!ready)
            return nullptr;
        m_journey = std::move(journey);
        m_stage = stage;
        return m_journey.get();
    }

    void screenshot(Journey &journey, const QString &name)
    {
        // A screen that still shows its loading placeholders is saved as it stands.
        journey.harness.waitUntilStill(3000);
        journey.harness.screenshot(u"faults_"_s + fileName(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        SearchCriteria::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 15)); });
    }
    // A row that failed midway leaves its fault and its limits behind; the next row of the same
    // journey must not meet them.
    void cleanup()
    {
        if (m_journey)
            m_journey->clearFaults();
    }
    void cleanupTestCase()
    {
        m_journey.reset();
        SearchCriteria::setClock({});
    }

    void faultTable_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<FaultMode>("mode");
        // The service forgets its sessions (as when it restarts) instead of meeting a fault.
        QTest::addColumn<bool>("sessionsExpire");

        // CTest runs the table one screen at a time; run by hand, it holds every screen. Each
        // screen's rows run on one journey; a session the service no longer knows comes last on
        // each screen whose requests carry one: it is renewed once, and the request sent again.
        const QByteArray part = qgetenv("TARVO_TEST_PART");
        const auto rows = [&part](const char *screen, const char *endpoint,
                                  const QList<ModeName> &modes, bool expiry) {
            if (!part.isEmpty() && part != screen)
                return;
            for (const ModeName &mode : modes)
                QTest::addRow("%s %s %s", screen, endpoint, mode.name)
                    << QString::fromLatin1(screen) << QString::fromLatin1(endpoint) << mode.mode
                    << false;
            if (expiry)
                QTest::addRow("%s %s session expired", screen, endpoint)
                    << QString::fromLatin1(screen) << QString::fromLatin1(endpoint)
                    << FaultMode::none << true;
        };
        const QList<ModeName> all(std::begin(kModes), std::end(kModes));
        rows("panel", "/config", all, false);
        rows("panel", "/locations", all, true);
        rows("results", "/avail", all, true);
        rows("rental", "/costs", all, true);
        rows("options", "/preRes", all, true);
        // A reservation the service answered with a 2xx is a booking made, even when its answer
        // cannot be read: the confirmation says so. Every other fault leaves the traveller on
        // the checkout, free to try again; where no answer came, told that the booking may have
        // been made.
        rows("checkout", "/makeRes",
             QList{kModes[0], kModes[1], kModes[2], kModes[3], kModes[4], kModes[5], kModes[9],
                   kModes[11]},
             true);
        rows("confirmation", "/makeRes", QList{kModes[6], kModes[7], kModes[8], kModes[10]}, false);
    }

    void faultTable()
    {
        QFETCH(QString, screen);
        QFETCH(QString, endpoint);
        QFETCH(FaultMode, mode);
        QFETCH(bool, sessionsExpire);
        const QString stage = screen == u"confirmation" ? u"checkout"_s : screen;
        Journey *journey = journeyFor(stage);
        QVERIFY2(journey, qPrintable(u"the journey did not reach the screen: it stopped at "_s
                                     + m_stoppedAt));
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const bool fails = mode != FaultMode::slow && !sessionsExpire;
        // A refused session is renewed once ("/config" again) and the request sent once more,
        // never a third time; a 401 means the service took nothing.
        const bool refused =
            endpoint != u"/config" && (sessionsExpire || mode == FaultMode::unauthorized);
        const int tries = refused ? 2 : 1;
        // Where the row starts, before anything is counted or goes wrong.
        if (endpoint == u"/avail" && journey->depth() > 1) {
            // Shown again, the panel fetches the configuration once more.
            const int configs = journey->asked(u"/config"_s);
            QVERIFY(journey->popTo(1));
            QTRY_VERIFY(journey->asked(u"/config"_s) > configs
                        && !SessionGate::shared().isFetching());
        }
        if (endpoint == u"/makeRes" && journey->depth() == 6) {
            // Booked in the row before: back to the options for a new pre-reservation.
            QVERIFY(journey->popTo(4));
            QVERIFY(journey->continueToCheckout());
        }
        const int askedBefore = journey->asked(endpoint);
        const int arrivedBefore = journey->arrived(endpoint);
        const int configsBefore = journey->asked(u"/config"_s);
        // No request is sent twice: the kit asks once, and once reaches the stand-in. Only a
        // request that changes nothing may arrive again: when its connection closes before any
        // byte of an answer, Qt 6.4 sends it on a new one, up to three times more depending on
        // which of its error paths sees the close first. The kit keeps it from repeating a
        // pre-reservation or a booking.
        const bool changesService = endpoint == u"/preRes" || endpoint == u"/makeRes";
        const int mayArrive = mode == FaultMode::reset && !changesService ? 4 : 1;
        const auto sentOnce = [&] {
            const int asked = journey->asked(endpoint) - askedBefore;
            const int arrived = journey->arrived(endpoint) - arrivedBefore;
            const int configs = journey->asked(u"/config"_s) - configsBefore;
            if (asked == tries && arrived >= tries && arrived <= tries * mayArrive
                && (endpoint == u"/config" || configs == tries - 1))
                return true;
            qWarning("%s: asked %d, arrived %d, /config asked %d more", qPrintable(endpoint), asked,
                     arrived, configs);
            return false;
        };
        if (sessionsExpire)
            journey->standin.server.expireSessions();
        else
            journey->setFault(endpoint, Fault{mode, kSlow, kOversize});

        if (endpoint == u"/config") {
            // The panel asks each time it comes on screen; nothing on it depends on the answer
            // but the session of the later requests.
            ConfigViewModel *config = journey->config();
            const auto showPanelAgain = [&] {
                QSignalSpy answered(config, &ConfigViewModel::statusChanged);
                journey->navigator->setProperty("isOnScreen", false);
                journey->navigator->setProperty("isOnScreen", true);
                return answered.wait(10000) && answered.size() == 1;
            };
            QVERIFY(showPanelAgain());
            QCOMPARE(config->status(), fails ? u"FAILED"_s : u"SUCCESS"_s);
            QVERIFY(journey->item(u"searchButton"_s)->isEnabled());
            screenshot(*journey, row);
            QVERIFY(sentOnce());
            journey->clearFaults();
            QVERIFY(showPanelAgain());
            QCOMPARE(config->status(), u"SUCCESS"_s);
            return;
        }

        if (endpoint == u"/locations") {
            QVERIFY(journey->openLocations());
            SearchViewModel *search = journey->search();
            const int shown = search->groupedLocations()->count();
            QSignalSpy failed(search, &SearchViewModel::errorMessageChanged);
            QSignalSpy found(search, &SearchViewModel::locationsChanged);
            journey->typeLocation(u"Dub"_s);
            if (fails) {
                QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
                // The list keeps what it showed; the location search offers no retry.
                QCOMPARE(found.size(), 0);
                QCOMPARE(search->groupedLocations()->count(), shown);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 10000);
                QVERIFY(search->groupedLocations()->count() > 0);
                QCOMPARE(failed.size(), 0);
            }
            QCOMPARE(search->searchedLocationText(), u"Dub"_s);
            QCOMPARE(journey->item(u"locationSearchBar"_s)->property("text").toString(), u"Dub"_s);
            screenshot(*journey, row);
            QVERIFY(sentOnce());
            // Typing on, with the service back, finds the places.
            journey->clearFaults();
            found.clear();
            journey->typing.type(u"l"_s);
            QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 10000);
            QVERIFY(search->groupedLocations()->count() > 0);
            QCOMPARE(search->searchedLocationText(), u"Dubl"_s);
            return;
        }

        if (endpoint == u"/avail") {
            QCOMPARE(journey->depth(), 1);
            const QString pickupDate = journey->search()->pickupDateText();
            ResultsViewModel *results = journey->results();
            const bool hadCars = results->hasFilteredVehicles();
            QVERIFY(journey->harness.tap(u"searchButton"_s));
            if (mode == FaultMode::slow)
                QVERIFY(results->isLoading());
            QVERIFY(journey->settled(2));
            // The navigator builds the screen over a few frames before it comes in; on a slow
            // machine the held answer may be there first, and then no placeholder is left to see.
            if (mode == FaultMode::slow && results->isLoading())
                QVERIFY(journey->item(u"placeholderCard"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!results->isLoading(), 10000);
            if (fails && hadCars) {
                // A failed search leaves the cars of the one before it on the screen, and says
                // above them that it failed.
                QCOMPARE(results->errorMessage(), kUnexpected);
                QVERIFY(journey->waitForItem(u"carCard_0"_s));
                QVERIFY(journey->waitForItem(u"resultsMessage"_s));
                QCOMPARE(journey->item(u"resultsMessage"_s)->property("text").toString(),
                         kUnexpected);
            } else if (fails) {
                QVERIFY(journey->waitForItem(u"resultsMessage"_s));
                QCOMPARE(journey->item(u"resultsMessage"_s)->property("text").toString(),
                         kUnexpected);
                QVERIFY(!journey->item(u"carCard_0"_s));
            } else {
                QVERIFY(journey->waitForItem(u"carCard_0"_s));
            }
            QVERIFY(!journey->item(u"placeholderCard"_s));
            screenshot(*journey, row);
            QVERIFY(sentOnce());
            // The search as the traveller set it; back and search again once the service is.
            QCOMPARE(journey->search()->pickupLocationName(), journey->dublin);
            QCOMPARE(journey->search()->pickupDateText(), pickupDate);
            journey->clearFaults();
            QVERIFY(journey->harness.tap(u"resultsBackButton"_s));
            QVERIFY(journey->settled(1));
            QVERIFY(journey->searchCars());
            return;
        }

        if (endpoint == u"/costs") {
            QVERIFY(journey->popTo(2));
            QVERIFY(journey->waitForItem(u"carCard_0"_s));
            QVERIFY(journey->harness.tap(u"viewDealButton"_s));
            QVERIFY(journey->settled(3));
            QVERIFY(journey->selection()->hasVehicle());
            const QString chosenCar = journey->selection()->vehicle()->id;
            CostsViewModel *costs = journey->costs();
            QVERIFY(costs);
            // As with the search: on a slow machine the screen may come in after the held
            // answer, and then there is no placeholder left to see.
            if (mode == FaultMode::slow && costs->isFetching())
                QVERIFY(journey->item(u"rentalDetails"_s)->property("redacted").toBool());
            QTRY_VERIFY_WITH_TIMEOUT(!costs->isFetching(), 10000);
            QCOMPARE(costs->status(),
                     fails ? CostsViewModel::Status::Failed : CostsViewModel::Status::Loaded);
            QCOMPARE(bool(journey->item(u"costsRetryButton"_s)), fails);
            QCOMPARE(journey->item(u"continueToProtectionButton"_s)->isEnabled(), !fails);
            if (fails) {
                QCOMPARE(journey->item(u"costsErrorMessage"_s)->property("text").toString(),
                         kUnexpected);
            }
            QVERIFY(!journey->item(u"rentalDetails"_s)->property("redacted").toBool());
            screenshot(*journey, row);
            QVERIFY(sentOnce());
            QCOMPARE(journey->selection()->vehicle()->id, chosenCar);
            QVERIFY(journey->item(u"selectedCar"_s));
            journey->clearFaults();
            if (fails) {
                QVERIFY(journey->harness.tap(u"costsRetryButton"_s));
                QTRY_VERIFY_WITH_TIMEOUT(costs->hasCosts(), 10000);
                QTRY_VERIFY(journey->item(u"continueToProtectionButton"_s)->isEnabled());
                QVERIFY(!journey->item(u"costsRetryButton"_s));
                QCOMPARE(journey->asked(endpoint) - askedBefore, tries + 1);
            }
            return;
        }

        if (endpoint == u"/preRes") {
            QVERIFY(journey->popTo(4));
            SelectionViewModel *selection = journey->selection();
            const QString bundle = selection->bundleCodeText();
            const QList<Extra> extras = selection->selectedExtras();
            QQuickItem *button = journey->item(u"continueToCheckoutButton"_s);
            QVERIFY(journey->harness.tap(u"continueToCheckoutButton"_s));
            // One pre-reservation at a time: the button waits for it.
            if (!fails)
                QVERIFY(!button->isEnabled());
            if (fails) {
                QVERIFY(journey->waitForItem(u"preReservationMessage"_s));
                QCOMPARE(journey->item(u"preReservationMessage"_s)->property("text").toString(),
                         kUnexpected);
                QTRY_VERIFY(button->isEnabled());
                QCOMPARE(journey->depth(), 4);
            } else {
                QVERIFY(journey->settled(5));
                QVERIFY(journey->waitForItem(u"driverForm"_s));
            }
            screenshot(*journey, row);
            QVERIFY(sentOnce());
            QCOMPARE(selection->bundleCodeText(), bundle);
            QCOMPARE(selection->selectedExtras().size(), extras.size());
            for (qsizetype i = 0; i < extras.size(); ++i)
                QCOMPARE(selection->selectedExtras().at(i).quantityValue(),
                         extras.at(i).quantityValue());
            journey->clearFaults();
            if (fails) {
                QVERIFY(journey->continueToCheckout());
                QVERIFY(!journey->item(u"preReservationMessage"_s));
            }
            return;
        }

        // "/makeRes": the checkout, then the confirmation.
        QVERIFY(journey->settled(5));
        CheckoutViewModel *checkout = journey->checkout();
        const DriverDetails driver = checkout->driver();
        QVERIFY(!driver.firstName.isEmpty());
        QVERIFY(checkout->canBook());
        QVERIFY(journey->harness.tap(u"bookButton"_s));
        if (!fails) {
            QVERIFY(checkout->isLoading());
            QVERIFY(!journey->item(u"bookButton"_s)->isEnabled());
        }
        const bool booked = !fails || screen == u"confirmation";
        if (booked) {
            QVERIFY(journey->settled(6));
            // An answer that cannot be read still says the booking was made, and how to find it.
            const bool unreadable = screen == u"confirmation";
            QVERIFY(
                journey->waitForItem(unreadable ? u"bookedUnreadNote"_s : u"confirmationHeader"_s));
            QCOMPARE(bool(journey->item(u"confirmationHeader"_s)), !unreadable);
            if (unreadable) {
                QCOMPARE(journey->item(u"bookedUnreadText"_s)->property("text").toString(),
                         kBookedUnread);
            }
        } else {
            // A gateway's page in place of the service's answer says nothing of the booking.
            const bool unanswered = mode == FaultMode::noAnswer || mode == FaultMode::reset
                                    || mode == FaultMode::serverErrorBare;
            QTRY_COMPARE_WITH_TIMEOUT(checkout->bookingState(),
                                      unanswered ? CheckoutViewModel::BookingState::OutcomeUnknown
                                                 : CheckoutViewModel::BookingState::Failed,
                                      10000);
            QVERIFY(journey->waitForItem(u"bookingMessage"_s));
            QCOMPARE(journey->item(u"bookingMessage"_s)->property("text").toString(),
                     unanswered ? kOutcomeUnknown : kBookingFailed);
            QTRY_VERIFY(journey->item(u"bookButton"_s)->isEnabled());
            QCOMPARE(journey->depth(), 5);
        }
        screenshot(*journey, row);
        QVERIFY(sentOnce());
        QCOMPARE(checkout->driver(), driver);
        journey->clearFaults();
        if (!booked) {
            // The fields on screen still show what was typed.
            for (const DriverDetailsField field : allDriverDetailsFields()) {
                if (QQuickItem *shown = journey->typing.field(field))
                    QCOMPARE(shown->property("text").toString(), checkout->fieldText(field));
            }
            // After an attempt that may have booked, Book asks first.
            if (checkout->mayBeBooked())
                QVERIFY(journey->bookAgainKnowingly());
            else
                QVERIFY(journey->harness.tap(u"bookButton"_s));
            QVERIFY(journey->settled(6));
            QVERIFY(journey->waitForItem(u"confirmationHeader"_s));
            QCOMPARE(journey->asked(endpoint) - askedBefore, tries + 1);
        }
    }
};

QTEST_MAIN(TestFaultTable)
#include "tst_faulttable.moc"
