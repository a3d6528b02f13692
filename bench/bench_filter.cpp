// Filtering and sorting 10,000 offers with three categories ticked and a price range set:
// the pass that runs on the thread pool, and the two moments it holds the GUI thread
// (taking the snapshot and publishing the list).

#include "features/results/ResultsViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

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
        const double amount = 30 + (i * 37) % 500 + (i % 100) / 100.0;
        Price price;
        price.cost.amount = amount;
        price.cost.symbol = u"€"_s;
        price.reference = u"ref-%1"_s.arg(i);
        v.prices = {price};
        v.sortBy = QList<SortOption>{{u"recommended"_s, i}, {u"price"_s, qint64(amount * 100)}};
        vehicles.append(v);
    }
    r.vehicles = vehicles;
    return r;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ResultsViewModel vm;
    vm.setAvailResponse(manyOffers(10'000));
    vm.updateFilterSelection(u"vendorName"_s, u"Alder"_s, true);
    vm.updateFilterSelection(u"vendorName"_s, u"Coast"_s, true);
    vm.updateFilterSelection(u"fuelType"_s, u"Petrol"_s, true);
    vm.updateFilterSelection(u"fuelType"_s, u"Hybrid"_s, true);
    vm.updateFilterSelection(u"transmissionType"_s, u"Manual"_s, true);
    vm.setPriceRangeLower(100);
    vm.setPriceRangeUpper(400);
    vm.setSelectedSortOption(u"Price"_s);

    const auto &vehicles = *vm.availResponse()->vehicles;
    std::vector<double> pass, snapshot, publish;
    int published = 0;
    for (int run = 0; run < 60; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto kept = filtering::sortAndFilter(
            vehicles, vm.selectedSortOption(), vm.selectedFilterOptions(), vm.vehiclePriceRange());
        pass.push_back(timer.nsecsElapsed() / 1e6);
        published = int(kept.size());

        QSignalSpy applied(&vm, &ResultsViewModel::filtersApplied);
        timer.restart();
        vm.startApplyFilters();
        snapshot.push_back(timer.nsecsElapsed() / 1e6);
        // The publish runs in the event handler that delivers the result.
        QElapsedTimer handler;
        QObject::connect(
            vm.filteredVehicles(), &QAbstractItemModel::modelAboutToBeReset, &vm,
            [&handler] { handler.start(); }, Qt::SingleShotConnection);
        applied.wait(5000);
        publish.push_back(handler.nsecsElapsed() / 1e6);
    }
    std::printf("10000 offers, 3 categories ticked, price range set: %d shown\n", published);
    std::printf("filter and sort pass (thread pool): median %.2f ms (target < 8 ms)\n",
                median(pass));
    std::printf("GUI thread, taking the snapshot: median %.3f ms\n", median(snapshot));
    std::printf("GUI thread, publishing the list: median %.3f ms (target < 4 ms)\n",
                median(publish));
    return 0;
}
