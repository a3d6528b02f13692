// Decoding an availability answer of 2,000 offers into records, measured against a bare
// QJsonDocument parse of the same bytes and simdjson's bare DOM parse (the floor). Then the
// resident size around a 10,000-offer answer decoded on the thread pool as the services do, and
// the decode time on a fresh thread (a cold parser) beside a warm one.

#include "Await.h"
#include "Catalogue.h"
#include "models/availability/AvailResponse.h"
#include "network/BackgroundDecode.h"
#include "network/Json.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOffers = 2000;

QByteArray makeAnswer(int offers)
{
    const tarvo::standin::catalogue::AvailSearch search{
        u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s, u"2024-06-04T10:00:00.001Z"_s};
    return QJsonDocument(
               tarvo::standin::catalogue::availAnswer(
                   search, offers, u"https://uat-booking.tarvo.test/car-api-app/api/v1"_s))
        .toJson(QJsonDocument::Compact);
}

const QByteArray &answerBytes()
{
    static const QByteArray bytes = makeAnswer(kOffers);
    return bytes;
}

// "VmRSS" (resident now) or "VmHWM" (peak since the last reset), in MB.
double residentMb(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field)) + 1).trimmed().split(' ').value(0).toDouble()
                   / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double millisecondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void memoryAndColdParser(int offers)
{
    const QByteArray bytes = makeAnswer(offers);
    auto decode = [](QByteArrayView data) {
        return tarvo::json::decode<tarvo::AvailResponse>(data);
    };
    // Settle the pool and the allocator with a small answer first.
    (void)tarvo::test::await(tarvo::decodeInBackground(makeAnswer(10), decode));

    // The answer's own construction leaves garbage behind; start from a trimmed heap.
    malloc_trim(0);
    const double before = residentMb("VmRSS");
    resetPeak();
    {
        tarvo::AvailResponse answer = tarvo::test::await(tarvo::decodeInBackground(bytes, decode));
        if (answer.vehicles->size() != offers)
            std::printf("wrong number of offers\n");
    }
    const double peak = residentMb("VmHWM");
    // What the awaiting machinery left for deletion goes when the event loop next turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double after = residentMb("VmRSS");
    std::printf("\n%d offers, %.1f MB answer (held throughout), decoded on the pool:\n", offers,
                bytes.size() / 1e6);
    std::printf("resident before %8.1f MB\n", before);
    std::printf("resident peak   %8.1f MB\n", peak);
    std::printf("resident after  %8.1f MB  (%+.1f MB)\n", after, after - before);
    // What of that is only freed blocks that glibc keeps for the process, not the kit's.
    malloc_trim(0);
    const double trimmed = residentMb("VmRSS");
    std::printf("after a trim    %8.1f MB  (%+.1f MB)\n", trimmed, trimmed - before);

    double cold = 0;
    std::thread fresh([&] { cold = millisecondsOf([&] { (void)decode(bytes); }); });
    fresh.join();
    (void)decode(bytes);
    const double warm = millisecondsOf([&] { (void)decode(bytes); });
    std::printf("decode on a fresh thread (cold parser) %8.2f ms\n", cold);
    std::printf("decode again on the same thread        %8.2f ms\n", warm);
}

void qJsonDocumentParse(benchmark::State &state)
{
    const QByteArray &bytes = answerBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void simdjsonDomParse(benchmark::State &state)
{
    const QByteArray &bytes = answerBytes();
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the answer");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void decodeAvailResponse(benchmark::State &state)
{
    const QByteArray &bytes = answerBytes();
    for (auto _ : state) {
        tarvo::AvailResponse answer = tarvo::json::decode<tarvo::AvailResponse>(bytes);
        benchmark::DoNotOptimize(answer);
        if (answer.vehicles->size() != kOffers)
            state.SkipWithError("wrong number of offers");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Keeps each benchmark's mean time per iteration, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

BENCHMARK(qJsonDocumentParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(simdjsonDomParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(decodeAvailResponse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the catalogue reads its data from resources
    benchmark::Initialize(&argc, argv);
    std::printf("answer: %d offers, %.2f MB\n", kOffers, answerBytes().size() / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    memoryAndColdParser(2000);
    memoryAndColdParser(10000);

    const double qt = reporter.times["qJsonDocumentParse/min_time:2.000"];
    const double simd = reporter.times["simdjsonDomParse/min_time:2.000"];
    const double records = reporter.times["decodeAvailResponse/min_time:2.000"];
    if (qt > 0 && simd > 0 && records > 0) {
        std::printf("\nQJsonDocument::fromJson   %8.2f ms\n", qt);
        std::printf("simdjson DOM parse        %8.2f ms\n", simd);
        std::printf("decode into records       %8.2f ms\n", records);
        std::printf("records / QJsonDocument   %8.2fx (target <= 1.50x)\n", records / qt);
        std::printf("records / simdjson        %8.2fx\n", records / simd);
    }
    return 0;
}
