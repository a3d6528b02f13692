// Filtering and sorting 10,000 offers with three categories ticked and a price range set:
// the pass that runs on the thread pool, and the two moments it holds the GUI thread
// (taking the snapshot and publishing the list). Then, with the filters-and-sort sheet built
// on the same view model, how long each tick and each price-slider step holds the GUI thread:
// the change itself and the longest event until its rows and count are in.

#include "features/results/ResultsViewModel.h"
#include "shell/TarvoKit.h"

#include "TimedApplication.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tarvo;
using bench::threadCpuMs;
using bench::threadCpuMsSince;
using bench::TimedApplication;

namespace {

// Builds the same list on each call, since every value comes from the index alone, which keeps
// runs comparable. The divisors 3, 7 and 11 make fuel, size and group change at different paces,
// so the categories mix instead of moving together. Offer 7, for example, is a Kestrel, Electric,
// Manual, Economy car in group Mini with 3 seats.
AvailResponse manyOffers(int count)
{
    const QStringList vendors{u"Alder"_s, u"Brook"_s, u"Coast"_s,   u"Drift"_s,
                              u"Elm"_s,   u"Fjord"_s, u"Granite"_s, u"Kestrel"_s};
    const QStringList fuels{u"Petrol"_s, u"Diesel"_s, u"Electric"_s, u"Hybrid"_s};
    const QStringList sizes{u"Mini"_s,         u"Economy"_s,  u"Compact"_s,
                            u"Intermediate"_s, u"Standard"_s, u"Fullsize"_s};
    AvailResponse r;
    r.selection.currencySymbol = u"€"_s;
    r.sorting = QList<Sorting>{{{}, u"recommended"_s}, {{}, u"price"_s}};
    QList<VehicleResponse> vehicles;
    for (int i = 0; i < count; ++i) {
        VehicleResponse v;
        v.name = u"Car %1"_s.arg(i);
        v.vendorName = vendors[i % vendors.size()];
        v.fuelType = fuels[(i / 3) % fuels.size()];
        v.transmissionType = i % 3 ? u"Manual"_s : u"Automatic"_s;
        v.vehicleSize = sizes[(i / 7) % sizes.size()];
        v.vehicleGroup = sizes[(i / 11) % sizes.size()];
        v.passengerQuantity = QString::number(2 + i % 6);
        v.mileage = i % 5 ? u"Unlimited"_s : u"Limited"_s;
        // Runs from 30.00 to 529.99. As 37 shares no factor with 500, the whole part takes 500
        // different values before it repeats, so 10,000 offers hold 500 distinct prices, each
        // shared by 20 offers.
        const double amount = 30 + (i * 37) % 500 + (i % 100) / 100.0;
        Price price;
        price.cost.amount = amount;
        price.cost.symbol = u"€"_s;
        price.reference = u"ref-%1"_s.arg(i);
        v.prices = {price};
        // The keys match the names listed in r.sorting. The price key is in hundredths: offer 100
        // costs 230.00 and gets 23000.
        v.sortBy = QList<SortOption>{{u"recommended"_s, i}, {u"price"_s, qint64(amount * 100)}};
        vehicles.append(v);
    }
    r.vehicles = vehicles;
    return r;
}

// Takes a copy, so sorting leaves the caller's samples in run order. Needs at least one value; an
// even count gives the upper of the two middle ones, for 60 samples index 30.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Integer arithmetic keeps the index below the size for a list that is not empty: 40 samples
    // give index 36, the 37th smallest.
    return values[values.size() * 9 / 10];
}

double largest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

// Milliseconds, with one entry in each list per measured change.
struct Block
{
    std::vector<double> wall;
    std::vector<double> cpu;
};

// The GUI thread's longest hold for one change: the change itself (a tap runs it in one
// event) or the longest event until the pass's rows and count are published.
void measureChange(TimedApplication &app, ResultsViewModel &vm, const std::function<void()> &change,
                   Block &block)
{
    // The spy's wait counts only emissions that come after it starts, so the refresh has to arrive
    // through the event loop and not from within change().
    QSignalSpy refreshed(&vm, &ResultsViewModel::filterOptionsRefreshed);
    app.reset();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    change();
    // The change is called directly, not delivered as an event, so it is timed by hand and
    // compared with the longest event afterwards.
    const double changeMs = timer.nsecsElapsed() / 1e6;
    const double changeCpuMs = threadCpuMsSince(cpuStart, changeMs);
    if (!refreshed.wait(5000))
        std::printf("no rows published\n");
    // Wall and processor time each take their own maximum, so the two figures of one change may
    // stem from different moments. A change that timed out is still recorded.
    block.wall.push_back(std::max(changeMs, app.longestEventNs / 1e6));
    block.cpu.push_back(std::max(changeCpuMs, app.longestEventCpuMs));
}

void report(const char *what, const Block &block)
{
    // The target is only printed; no figure is checked against it, and a slow run still exits with
    // 0.
    std::printf("  %s: wall median %.2f ms, 90th percentile %.2f ms, worst %.2f ms; "
                "thread time median %.2f ms, worst %.2f ms (target <= 4 ms)\n",
                what, median(block.wall), percentile90(block.wall), largest(block.wall),
                median(block.cpu), largest(block.cpu));
}

void measureTheSheet(TimedApplication &app)
{
    // Declared before the engine and the sheet, so it is destroyed after them and the sheet's
    // pointer to it stays valid throughout.
    ResultsViewModel vm;
    vm.setAvailResponse(manyOffers(10'000));
    QQmlEngine engine;
    // Must come before setData, whose QML imports Tarvo.
    TarvoKit::registerWith(engine);
    QQmlComponent component(&engine);
    component.setData("import Tarvo\nFiltersAndSortView { width: 390; height: 844 }", QUrl());
    std::unique_ptr<QObject> sheet(
        component.createWithInitialProperties({{u"results"_s, QVariant::fromValue(&vm)}}));
    if (!sheet) {
        std::printf("cannot build the sheet: %s\n", qPrintable(component.errorString()));
        return;
    }
    // Lets a refresh still under way from the set-up finish first, so it is not counted in the
    // first tick. After 5 s the measuring starts regardless.
    QSignalSpy(&vm, &ResultsViewModel::filterOptionsRefreshed).wait(5000);

    const QStringList vendors{u"Alder"_s, u"Coast"_s, u"Elm"_s, u"Granite"_s};
    Block ticks;
    for (int run = 0; run < 40; ++run) {
        const QString &vendor = vendors[run % vendors.size()];
        // Runs 0 to 3 tick the four vendors, runs 4 to 7 untick them, and so on; 40 runs make five
        // full rounds, so the slider steps start with these vendors unticked.
        const bool tick = (run / vendors.size()) % 2 == 0;
        measureChange(
            app, vm, [&] { vm.updateFilterSelection(u"vendorName"_s, vendor, tick); }, ticks);
    }

    const QList<qreal> points = vm.pricePoints();
    Block steps;
    for (int run = 0; run < 40; ++run) {
        // Walks down from the highest point through about the upper half of the list. With 500
        // points the step is 6, from index 499 to 265. The list must not be empty.
        const qreal upper = points[points.size() - 1 - run * (points.size() / 80)];
        measureChange(
            app, vm, [&] { vm.setPriceRangeUpper(upper); }, steps);
    }
    std::printf("10000 offers, filters-and-sort sheet attached, GUI thread per change:\n");
    report("filter tick", ticks);
    report("price-slider step", steps);
}

} // namespace

int main(int argc, char **argv)
{
    // The sheet is built without a window; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the platform variable is set, because QGuiApplication reads it during
    // construction.
    TimedApplication app(argc, argv);
    ResultsViewModel vm;
    vm.setAvailResponse(manyOffers(10'000));
    // Offer 2 fits all of these picks: Coast, Petrol, Manual, at 104.02.
    vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
    vm.updateFilterSelection(u"vendorName"_s, u"Coast"_s, true);
    vm.updateFilterSelection(u"fuelType"_s, u"Petrol"_s, true);
    vm.updateFilterSelection(u"fuelType"_s, u"Hybrid"_s, true);
    vm.updateFilterSelection(u"transmissionType"_s, u"Manual"_s, true);
    vm.setPriceRangeLower(100);
    vm.setPriceRangeUpper(400);
    vm.setSelectedSortOption(u"Price"_s);

    const auto &vehicles = *vm.availResponse()->vehicles;
    std::vector<double> pass, snapshot, publish, publishCpu;
    int published = 0;
    for (int run = 0; run < 60; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Called straight on this thread, so the figure holds the work alone, without the wait for
        // a pool thread or the hand-over of the result.
        const auto kept = filtering::sortAndFilter(
            vehicles, vm.selectedSortOption(), vm.selectedFilterOptions(), vm.vehiclePriceRange());
        pass.push_back(timer.nsecsElapsed() / 1e6);
        published = int(kept.size());

        QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
        timer.restart();
        // Timed only until the call returns; the list itself is published later, from the event
        // loop.
        vm.startApplyFilters();
        snapshot.push_back(timer.nsecsElapsed() / 1e6);
        // The publish runs in the event that delivers the result: the longest one until then.
        app.reset();
        applied.wait(5000);
        publish.push_back(app.longestEventNs / 1e6);
        publishCpu.push_back(app.longestEventCpuMs);
    }
    std::printf("10000 offers, 3 categories ticked, price range set: %d shown\n", published);
    std::printf("filter and sort pass (thread pool): median %.2f ms (target < 8 ms)\n",
                median(pass));
    std::printf("GUI thread, taking the snapshot: median %.3f ms\n", median(snapshot));
    std::printf("GUI thread, publishing the list: median %.3f ms, worst %.3f ms; thread time "
                "median %.3f ms, worst %.3f ms (target < 4 ms)\n",
                median(publish), largest(publish), median(publishCpu), largest(publishCpu));
    // Uses a view model of its own, so the filters and price range set above do not affect the
    // sheet's figures.
    measureTheSheet(app);
    return 0;
}
