// The journey as a traveller meets it, driven through the real screens in one process: the
// search panel in a StackView with the navigator, the stand-in on its own thread (so its work
// is not counted as the kit's). Prints, as plain lines:
// - resident memory with 2,000 and 10,000 offers listed and after going back to the panel;
// - frame times of the GUI thread while the results scroll from top to bottom over 2,000 offers;
// - the longest GUI-thread block from each tap of the journey to the next screen on top and
//   loaded, for several journeys at 2,000 and at 10,000 offers (the first one is cold: its
//   screens are loaded for the first time).
// - the longest GUI-thread block of each tick, price-slider step and "Show results" in the
//   filters-and-sort sheet over 10,000 offers, driven through the window.
// Usage: bench_journey [--rounds N] [--step PIXELS] [--offers-list N,...] [--journeys-only]
//        [--sheet-only]

#include "PanelInStack.h"
#include "QuickHarness.h"
#include "TestEnvironment.h"

#include "LoopbackRedirect.h"
#include "StandinServer.h"
#include "features/checkout/CheckoutViewModel.h"
#include "features/checkout/DriverDetailsForm.h"
#include "features/results/ResultsViewModel.h"
#include "features/search/SearchViewModel.h"
#include "features/summary/CostsViewModel.h"
#include "network/ApiEnvironment.h"
#include "shell/ConfigViewModel.h"
#include "shell/JourneyEnvironment.h"
#include "shell/TarvoKit.h"
#include "shell/UserDefaultsService.h"

#include "TimedApplication.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tarvo;
using bench::monotonicSeconds;
using bench::threadCpuMs;
using bench::threadCpuMsSince;
using bench::TimedApplication;

namespace {

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(q * values.size()))];
}

TimedApplication *application()
{
    return static_cast<TimedApplication *>(qApp);
}

// How much the machine itself sways the processor time of one event: a fixed piece of
// arithmetic of 1 to 2 ms (found by doubling), timed as an event is, a thousand times with
// pauses between. On a virtual machine the thread's clock can count time the host gave to
// others, so one such piece may read several times its length; the sheet's worst events are
// read against this.
void printNoise()
{
    volatile double sink = 0;
    const auto work = [&sink](int rounds) {
        for (int i = 0; i < rounds; ++i)
            sink = sink + i * 0.5;
    };
    const auto timed = [&work](int rounds) {
        QElapsedTimer wall;
        wall.start();
        const double start = threadCpuMs();
        work(rounds);
        return threadCpuMsSince(start, wall.nsecsElapsed() / 1e6);
    };
    int rounds = 1000;
    while (timed(rounds) < 1.0 && rounds < (1 << 28))
        rounds *= 2;
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) {
        times.push_back(timed(rounds));
        QThread::usleep(2000);
    }
    std::printf("The machine's sway: a fixed piece of work took %.1f ms of processor time at "
                "the median, at most %.1f ms in 1000 tries\n",
                quantile(times, 0.5), *std::max_element(times.begin(), times.end()));
}

// The stand-in booking service on a thread of its own.
class StandinThread : public QThread
{
public:
    ~StandinThread() override
    {
        quit();
        wait();
    }
    QUrl start()
    {
        QThread::start();
        m_ready.acquire();
        return m_url;
    }
    void setOfferCount(int count)
    {
        QMetaObject::invokeMethod(
            m_server, [this, count] { m_server->setOfferCount(count); },
            Qt::BlockingQueuedConnection);
    }

protected:
    void run() override
    {
        standin::StandinServer server;
        server.listen();
        m_server = &server;
        m_url = server.baseUrl();
        m_ready.release();
        exec();
        m_server = nullptr;
    }

private:
    standin::StandinServer *m_server = nullptr;
    QUrl m_url;
    QSemaphore m_ready;
};

struct Memory
{
    double rssMb = 0;
    double trimmedRssMb = 0;
};

double rssMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

Memory memoryNow()
{
    Memory memory;
    memory.rssMb = rssMb();
    malloc_trim(0);
    memory.trimmedRssMb = rssMb();
    return memory;
}

// Runs the event loop (never sleeping, unlike QTest::qWait) until `done` holds or `timeoutMs`
// passes; returns whether it held.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    bool held = false;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            held = true;
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    spinUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}

// The GUI thread's longest block from a tap to the next screen.
struct Block
{
    bool reached = false;
    double gapMs = 0;          // longest interval between two heartbeats of the event loop
    double longestEventMs = 0; // longest single event at the top level, nested loops aside
    double longestEventCpuMs = 0;
    double longestEventAt = 0;
    QString what;                 // that event and its receiver
    double busiestEventCpuMs = 0; // the event that used the most processor time
    QString busiest;
    double totalMs = 0; // tap to the screen on top and loaded
};

// Taps with `tap`, then runs the event loop with a 1 ms heartbeat until `loaded` holds, and
// 100 ms more for the first frames of the loaded screen.
Block measureBlock(const std::function<void()> &tap, const std::function<bool()> &loaded)
{
    TimedApplication *app = application();
    app->reset();
    Block block;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 gap = 0;
    qint64 loadedAt = -1;
    tap();
    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    app->heartbeat = &beat;
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        ++app->beats;
        const qint64 now = clock.nsecsElapsed();
        gap = std::max(gap, now - last);
        last = now;
        if (loadedAt < 0 && loaded())
            loadedAt = now;
        if (loadedAt >= 0 && now - loadedAt > 100'000'000)
            loop.quit();
    });
    beat.start(1);
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
    app->heartbeat = nullptr;
    block.reached = loadedAt >= 0;
    block.gapMs = gap / 1e6;
    block.longestEventMs = app->longestEventNs / 1e6;
    block.longestEventCpuMs = app->longestEventCpuMs;
    block.longestEventAt = app->longestEventAt;
    block.what = app->longestEvent + u" to "_s + app->longestReceiver;
    block.busiestEventCpuMs = app->busiestEventCpuMs;
    block.busiest = app->busiestEvent;
    block.totalMs = loadedAt / 1e6;
    return block;
}

void registerHostFont()
{
    const QDir dir(QStringLiteral(TARVO_DEMO_FONT_DIR));
    for (const QString &file : dir.entryList({u"Lato-*.ttf"_s}, QDir::Files))
        QFontDatabase::addApplicationFont(dir.filePath(file));
}

// One journey on screen: a fresh window with the navigator and its search panel.
class Journey
{
public:
    Journey()
    {
        m_stack = m_harness.create(test::searchPanelInStack);
        if (!m_stack || !m_harness.showAndSettle())
            return;
        m_environment = test::journeyEnvironment(m_harness);
        if (!m_environment)
            return;
        m_ok =
            spinUntil([this] { return m_environment->config()->status() == u"SUCCESS"_s; }, 10'000);
        spinFor(300);
    }
    bool ok() const { return m_ok; }
    QQuickWindow &window() { return m_harness.window(); }
    JourneyEnvironment *environment() const { return m_environment; }

    QQuickItem *item(const QString &name)
    {
        return test::QuickHarness::findItem(m_harness.window().contentItem(), name);
    }
    QQuickItem *waitForItem(const QString &name)
    {
        QQuickItem *found = nullptr;
        spinUntil([&] { return (found = item(name)) != nullptr; }, 10'000);
        return found;
    }
    int depth() const { return m_stack->property("depth").toInt(); }
    bool busy() const { return m_stack->property("busy").toBool(); }
    QQuickItem *top() const { return m_stack->property("currentItem").value<QQuickItem *>(); }
    void click(QQuickItem *target)
    {
        QTest::mouseClick(&m_harness.window(), Qt::LeftButton, {},
                          test::QuickHarness::centreOf(target));
    }
    // Brings `name` into view and returns it, ready for a tap.
    QQuickItem *prepare(const QString &name)
    {
        QQuickItem *target = waitForItem(name);
        if (target) {
            test::QuickHarness::scrollIntoView(target);
            spinFor(400);
        }
        return target;
    }

    // Picks Dublin Airport on the panel as a traveller does.
    bool chooseDublin()
    {
        QQuickItem *field = prepare(u"pickupLocationField"_s);
        if (!field)
            return false;
        click(field);
        spinFor(400);
        for (const QChar c : u"Dub"_s)
            QTest::keyClick(&m_harness.window(), c.toLatin1());
        SearchViewModel *search = m_environment->search();
        if (!spinUntil([&] { return search->groupedLocations()->count() > 0; }, 10'000))
            return false;
        QQuickItem *row = prepare(u"location_1"_s);
        if (!row)
            return false;
        click(row);
        const bool chosen =
            spinUntil([&] { return search->pickupLocationName() == u"Dublin Airport"_s; }, 10'000);
        spinFor(400);
        return chosen;
    }

    bool resultsLoaded()
    {
        ResultsViewModel *results = m_environment->results();
        return depth() == 2 && !busy() && !results->isLoading() && results->hasAvailResponse()
               && item(u"carCard_0"_s);
    }
    bool rentalLoaded()
    {
        CostsViewModel *costs = m_environment->costs();
        return depth() == 3 && !busy() && costs
               && costs->status() == CostsViewModel::Status::Loaded;
    }
    bool optionsLoaded()
    {
        return depth() == 4 && !busy() && top() && top()->property("costsLoaded").toBool();
    }
    bool checkoutLoaded() { return depth() == 5 && !busy() && item(u"driverForm"_s); }
    bool confirmationLoaded() { return depth() == 6 && !busy(); }

    // Taps the button called `name` and measures until `loaded` holds.
    Block tapThrough(const QString &name, const std::function<bool()> &loaded)
    {
        QQuickItem *button = prepare(name);
        if (!button)
            return {};
        return measureBlock([&] { click(button); }, loaded);
    }
    Block search()
    {
        return tapThrough(u"searchButton"_s, [this] { return resultsLoaded(); });
    }
    bool back()
    {
        QQuickItem *button = prepare(u"resultsBackButton"_s);
        if (!button)
            return false;
        click(button);
        return spinUntil([this] { return depth() == 1 && !busy(); }, 10'000);
    }
    Block viewDeal()
    {
        QQuickItem *list = item(u"resultsList"_s);
        if (!list)
            return {};
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spinFor(300);
        QQuickItem *card = waitForItem(u"carCard_0"_s);
        QQuickItem *button =
            card ? test::QuickHarness::findItem(card, u"viewDealButton"_s) : nullptr;
        if (!button)
            return {};
        test::QuickHarness::scrollIntoView(button);
        spinFor(400);
        return measureBlock([&] { click(button); }, [this] { return rentalLoaded(); });
    }
    Block continueToProtection()
    {
        return tapThrough(u"continueToProtectionButton"_s, [this] { return optionsLoaded(); });
    }
    Block continueToCheckout()
    {
        return tapThrough(u"continueToCheckoutButton"_s, [this] { return checkoutLoaded(); });
    }
    Block book()
    {
        CheckoutViewModel *checkout = m_environment->checkout();
        if (!checkout)
            return {};
        const std::pair<DriverDetailsField, QString> driver[] = {
            {DriverDetailsField::FirstName, u"Anne"_s},
            {DriverDetailsField::LastName, u"Byrne"_s},
            {DriverDetailsField::Email, u"anne@example.ie"_s},
            {DriverDetailsField::DialingCode, u"353"_s},
            {DriverDetailsField::PhoneNo, u"871234567"_s},
            {DriverDetailsField::FlightDetail, u"EI 123"_s},
        };
        for (const auto &[field, text] : driver) {
            checkout->setFieldText(field, text);
            checkout->validate(field, text);
        }
        checkout->setTermsAndConditionChecked(true);
        if (checkout->showsPrivacyConsent())
            checkout->setPrivacyConditionsChecked(true);
        spinFor(300);
        if (!checkout->canBook())
            return {};
        return tapThrough(u"bookButton"_s, [this] { return confirmationLoaded(); });
    }

    // The filters-and-sort sheet over the listed offers, driven as a traveller drives it:
    // ticks of the vendors, steps of a drag on the price slider's upper knob, and "Show
    // results". Prints the GUI thread's longest block for each, from the input to the moment
    // the counts (or the list) are in and 100 ms of frames after.
    void filterThroughSheet(int rounds)
    {
        ResultsViewModel *results = m_environment->results();
        int refreshed = 0;
        int applied = 0;
        const QMetaObject::Connection counting = QObject::connect(
            results, &ResultsViewModel::filterOptionsRefreshed, [&refreshed] { ++refreshed; });
        const QMetaObject::Connection applying =
            QObject::connect(results, &ResultsViewModel::filtersApplied, [&applied] { ++applied; });
        std::vector<Block> ticks, steps, publishes;
        for (int round = 0; round < rounds; ++round) {
            QQuickItem *button = prepare(u"filterButton"_s);
            if (!button)
                break;
            click(button);
            if (!waitForItem(u"filtersSheet"_s))
                break;
            spinFor(800);
            for (int run = 0; run < 8; ++run) {
                QQuickItem *option = prepare(u"option_vendorName_%1"_s.arg(run % 4));
                if (!option)
                    break;
                const int before = refreshed;
                ticks.push_back(
                    measureBlock([&] { click(option); }, [&] { return refreshed > before; }));
            }
            QQuickItem *knob = prepare(u"upperKnob"_s);
            if (knob) {
                QPoint at = test::QuickHarness::centreOf(knob);
                QTest::mousePress(&m_harness.window(), Qt::LeftButton, {}, at);
                for (int run = 0; run < 20; ++run) {
                    at.rx() -= 6;
                    const int before = refreshed;
                    QElapsedTimer moved;
                    moved.start();
                    steps.push_back(
                        measureBlock([&] { QTest::mouseMove(&m_harness.window(), at); },
                                     [&] { return refreshed > before || moved.elapsed() > 300; }));
                }
                QTest::mouseRelease(&m_harness.window(), Qt::LeftButton, {}, at);
                spinFor(400);
            }
            const int before = applied;
            publishes.push_back(
                tapThrough(u"showResultsButton"_s, [&] { return applied > before; }));
            spinFor(800);
        }
        QObject::disconnect(counting);
        QObject::disconnect(applying);
        const auto worst = [](const std::vector<Block> &blocks, const char *what) {
            const Block *longest = nullptr;
            int reached = 0;
            for (const Block &block : blocks) {
                if (!block.reached)
                    continue;
                ++reached;
                if (!longest || block.gapMs > longest->gapMs)
                    longest = &block;
            }
            if (!longest) {
                std::printf("  %s: never came\n", what);
                return;
            }
            std::printf("  %s (%d of them): worst block %.1f ms (longest event %.1f ms, %.1f ms "
                        "of processor time: %s)\n",
                        what, reached, longest->gapMs, longest->longestEventMs,
                        longest->longestEventCpuMs, qPrintable(longest->what));
            if (qEnvironmentVariableIsSet("TARVO_BENCH_TIMES"))
                std::printf("    longest event from %.6f to %.6f (CLOCK_MONOTONIC)\n",
                            longest->longestEventAt,
                            longest->longestEventAt + longest->longestEventMs / 1e3);
            const auto busiest =
                std::max_element(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) {
                    return a.busiestEventCpuMs < b.busiestEventCpuMs;
                });
            std::printf("    most processor time in one event: %.1f ms (%s)\n",
                        busiest->busiestEventCpuMs, qPrintable(busiest->busiest));
        };
        std::printf("Filters-and-sort sheet over %d offers, through taps and drags (target <= "
                    "4 ms):\n",
                    results->vehicleCount());
        worst(ticks, "filter tick");
        worst(steps, "price-slider step");
        worst(publishes, "Show results, publishing the list");
    }

    // Frame times of the GUI thread while the results list scrolls from top to bottom by
    // `step` pixels a frame.
    void scrollResults(double step)
    {
        QQuickItem *list = item(u"resultsList"_s);
        if (!list)
            return;
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spinFor(500);
        TimedApplication *app = application();
        std::vector<double> wall, cpu;
        QQuickWindow *window = &m_harness.window();
        QElapsedTimer total;
        total.start();
        while (!list->property("atYEnd").toBool() && wall.size() < 100'000) {
            app->reset();
            const double cpuStart = threadCpuMs();
            QElapsedTimer stepTimer;
            stepTimer.start();
            list->setProperty("contentY", list->property("contentY").toReal() + step);
            const qint64 stepNs = stepTimer.nsecsElapsed();
            QEventLoop loop;
            QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            loop.exec();
            wall.push_back((stepNs + app->busyNs) / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
        }
        const int rows = m_environment->results()->filteredVehicles()->count();
        std::printf("Results scrolling over %d offers, %.0f px a frame, %zu frames in %.1f s "
                    "(list height %.0f px):\n",
                    rows, step, wall.size(), total.elapsed() / 1e3,
                    list->property("contentHeight").toReal());
        std::printf("  GUI thread per frame (scroll step + polish + sync + render, wall): "
                    "median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n",
                    quantile(wall, 0.5), quantile(wall, 0.95), quantile(wall, 1.0));
        std::printf("  GUI thread per frame (thread CPU time): median %.2f ms, 95th percentile "
                    "%.2f ms, worst %.2f ms\n",
                    quantile(cpu, 0.5), quantile(cpu, 0.95), quantile(cpu, 1.0));
        const auto over = [&](double ms) {
            return std::count_if(wall.begin(), wall.end(), [ms](double v) { return v > ms; });
        };
        std::printf("  frames over 8 ms: %ld, over 16 ms: %ld\n", long(over(8)), long(over(16)));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        spinFor(500);
    }

private:
    test::QuickHarness m_harness;
    QObject *m_stack = nullptr;
    JourneyEnvironment *m_environment = nullptr;
    bool m_ok = false;
};

void printMemory(const char *what, const Memory &memory)
{
    std::printf("  %s: VmRSS %.1f MB, after malloc_trim %.1f MB\n", what, memory.rssMb,
                memory.trimmedRssMb);
}

void printBlock(const char *what, const Block &block)
{
    if (!block.reached) {
        std::printf("  %s: the next screen was not reached\n", what);
        return;
    }
    std::printf("  %s: longest block %.1f ms (longest event %.1f ms, %.1f ms of processor time: "
                "%s); on top and loaded after %.0f ms; most processor time in one event %.1f "
                "ms (%s)\n",
                what, block.gapMs, block.longestEventMs, block.longestEventCpuMs,
                qPrintable(block.what), block.totalMs, block.busiestEventCpuMs,
                qPrintable(block.busiest));
    if (qEnvironmentVariableIsSet("TARVO_BENCH_TIMES"))
        std::printf("    longest event from %.6f to %.6f (CLOCK_MONOTONIC)\n", block.longestEventAt,
                    block.longestEventAt + block.longestEventMs / 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    // Each line out as it is printed, also into a pipe: should the run die, its output shows
    // the step it died in.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The software renderer draws a frame as soon as one is asked for, as on a device.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    TarvoKit::initialize();
    TimedApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption roundsOption(u"rounds"_s, u"Journeys at each offer count."_s, u"n"_s,
                                          u"3"_s);
    const QCommandLineOption stepOption(u"step"_s, u"Scrolling: pixels a frame."_s, u"px"_s,
                                        u"100"_s);
    const QCommandLineOption offersOption(u"offers-list"_s,
                                          u"Offer counts of the journeys, comma separated."_s,
                                          u"n,..."_s, u"2000,10000"_s);
    const QCommandLineOption journeysOnlyOption(u"journeys-only"_s,
                                                u"Only the journeys: no memory, no scrolling."_s);
    const QCommandLineOption sheetOnlyOption(
        u"sheet-only"_s, u"Only the filters-and-sort sheet over 10,000 offers."_s);
    parser.addOptions(
        {roundsOption, stepOption, offersOption, journeysOnlyOption, sheetOnlyOption});
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const double step = std::max(1.0, parser.value(stepOption).toDouble());

    // The kit's settings in a temporary folder, as on a fresh installation.
    const test::IsolatedSettings settings;
    registerHostFont();
    UserDefaultsService::shared().setFontFamilyName(u"Lato"_s);
    UserDefaultsService::shared().setPtid(u"tarvo-bench"_s);

    StandinThread standin;
    const QUrl standinUrl = standin.start();
    standin::LoopbackRedirect redirect(serviceHost(), standinUrl);
    TarvoKit::setNetworkAccessManager(&redirect);

    if (parser.isSet(sheetOnlyOption)) {
        Journey journey;
        if (!journey.ok() || !journey.chooseDublin()) {
            std::fprintf(stderr, "the search panel did not come up\n");
            return 1;
        }
        standin.setOfferCount(10'000);
        if (!journey.search().reached)
            return 1;
        spinFor(1500);
        journey.filterThroughSheet(rounds);
        printNoise();
        TarvoKit::setNetworkAccessManager(nullptr);
        return 0;
    }

    // Memory and scrolling, and the search at both counts, on one window.
    if (!parser.isSet(journeysOnlyOption)) {
        std::printf("Resident memory (one process, the journey on one window):\n");
        printMemory("before the window", memoryNow());
        Journey journey;
        if (!journey.ok() || !journey.chooseDublin()) {
            std::fprintf(stderr, "the search panel did not come up\n");
            return 1;
        }
        printMemory("search panel on screen", memoryNow());
        standin.setOfferCount(2000);
        const Block first = journey.search();
        spinFor(1500);
        printMemory("2,000 offers listed", memoryNow());
        journey.scrollResults(step);
        printMemory("2,000 offers listed, after scrolling through them", memoryNow());
        if (!journey.back())
            return 1;
        spinFor(1500);
        printMemory("back on the search panel", memoryNow());
        standin.setOfferCount(10'000);
        const Block large = journey.search();
        spinFor(1500);
        printMemory("10,000 offers listed", memoryNow());
        journey.filterThroughSheet(rounds);
        if (!journey.back())
            return 1;
        spinFor(1500);
        printMemory("back on the search panel", memoryNow());
        std::printf("Search on this window (results screen first loaded here):\n");
        printBlock("Search, 2,000 offers, first", first);
        printBlock("Search, 10,000 offers", large);
    }

    // Whole journeys, each on a fresh window, to the confirmation.
    const QStringList counts = parser.value(offersOption).split(u',', Qt::SkipEmptyParts);
    for (const QString &countText : counts) {
        const int count = countText.toInt();
        standin.setOfferCount(count);
        const char *const pushes[] = {"results", "Your rental", "options", "checkout",
                                      "confirmation"};
        double worst[std::size(pushes)] = {};
        for (int round = 1; round <= rounds; ++round) {
            Journey journey;
            if (!journey.ok() || !journey.chooseDublin()) {
                std::fprintf(stderr, "the search panel did not come up\n");
                return 1;
            }
            std::printf("Journey %d with %d offers (longest GUI-thread block, tap to next "
                        "screen; machine load %s):\n",
                        round, count, qPrintable(QString::fromLatin1([] {
                            QFile load(u"/proc/loadavg"_s);
                            return load.open(QIODevice::ReadOnly)
                                       ? load.readAll().split(' ').value(0)
                                       : QByteArray("?");
                        }())));
            const std::pair<const char *, Block (Journey::*)()> steps[] = {
                {"Search (panel -> results)", &Journey::search},
                {"View deal (-> Your rental)", &Journey::viewDeal},
                {"Continue to protection (-> options)", &Journey::continueToProtection},
                {"Continue to checkout (-> checkout)", &Journey::continueToCheckout},
                {"Book (-> confirmation)", &Journey::book},
            };
            for (size_t i = 0; i < std::size(steps); ++i) {
                const Block block = (journey.*steps[i].second)();
                printBlock(steps[i].first, block);
                // The first journey loads each screen's files; the ones after show the
                // steady state a traveller meets on every later push.
                if (round > 1 || rounds == 1)
                    worst[i] =
                        block.reached && worst[i] >= 0 ? std::max(worst[i], block.gapMs) : -1;
                spinFor(800);
            }
        }
        std::printf("Worst GUI-thread block per push with %d offers, journeys after the "
                    "first (target <= 16 ms):\n",
                    count);
        for (size_t i = 0; i < std::size(pushes); ++i) {
            if (worst[i] < 0)
                std::printf("  %s: not reached\n", pushes[i]);
            else
                std::printf("  %s: %.1f ms\n", pushes[i], worst[i]);
        }
    }
    TarvoKit::setNetworkAccessManager(nullptr);
    return 0;
}
