// libFuzzer target over the decoders of the answers the kit reads from the booking service.
// The first byte picks the record, the rest is the answer's body. A decoder may refuse the
// bytes (DecodeError); anything else (a crash, a sanitizer report, another exception) is a
// finding. What decodes is written back and decoded again, as the screens and later requests
// would use it.

#include "models/availability/AvailResponse.h"
#include "models/availability/Location.h"
#include "models/availability/Vehicle.h"
#include "models/booking/Cost.h"
#include "network/Json.h"
#include "shell/ConfigRecords.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace tarvo;

namespace {

template<typename Record>
void roundTrip(const Record &record)
{
    const QByteArray bytes = json::toBytes(record.toJson());
    // What the kit wrote it must read back.
    try {
        (void)json::decode<Record>(bytes);
    } catch (const json::DecodeError &) {
        std::abort();
    }
}

void useOffers(const AvailResponse &answer)
{
    if (!answer.vehicles)
        return;
    for (const VehicleResponse &offer : *answer.vehicles) {
        const Vehicle vehicle(offer);
        (void)vehicle.firstPrice();
        (void)vehicle.pictureUrl();
        (void)vehicle.vendorImageUrl();
        roundTrip(vehicle);
    }
    if (answer.availFilterOptions)
        (void)answer.availFilterOptions->toJson();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView body(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 5) {
        case 0:
            roundTrip(json::decode<ConfigResponse>(body));
            break;
        case 1: {
            const LocationResponse answer = json::decode<LocationResponse>(body);
            for (const Location &location : answer.locations)
                (void)location.kind();
            roundTrip(answer);
            break;
        }
        case 2:
            useOffers(json::decode<AvailResponse>(body));
            break;
        case 3:
            roundTrip(json::decode<Vehicle>(body));
            break;
        case 4:
            roundTrip(json::decode<Cost>(body));
            break;
        }
    } catch (const json::DecodeError &) {
        // A refused answer is the expected outcome for most inputs.
    }
    return 0;
}
