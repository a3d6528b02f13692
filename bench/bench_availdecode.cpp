// Decoding an availability answer of 2,000 offers into records, measured against a bare
// QJsonDocument parse of the same bytes and simdjson's bare DOM parse (the floor).

#include "Catalogue.h"
#include "models/availability/AvailResponse.h"
#include "network/Json.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOffers = 2000;

const QByteArray &answerBytes()
{
    static const QByteArray bytes = [] {
        const tarvo::standin::catalogue::AvailSearch search{
            u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s, u"2024-06-04T10:00:00.001Z"_s};
        return QJsonDocument(
                   tarvo::standin::catalogue::availAnswer(
                       search, kOffers, u"https://uat-booking.tarvo.test/car-api-app/api/v1"_s))
            .toJson(QJsonDocument::Compact);
    }();
    return bytes;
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
