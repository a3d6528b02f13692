// Decoding an availability answer of 2,000 offers into records, measured against a bare
// QJsonDocument parse of the same bytes, simdjson's bare DOM parse, and the least a decode like
// this one (records of Qt strings read from simdjson's DOM) does: that parse, a visit to every
// value, and each text shared as the decoder shares it, with no record built, no key matched and
// nothing checked. Then, for 2,000 and 10,000 offers: the heap the records hold per offer, the
// resident size around a decode on the decoding thread as the services do it, and the decode
// time on a fresh thread (a cold parser) beside the decoding thread's next answer (a warm one).
// The answers are built by a child process (this program, run with --answer N), so that the
// stand-in's own garbage does not count as the kit's.
//
// Beside it, the small answers of the booking path, each decoded alone: the configuration, the
// costs of an offer, and its pre-reservation and reservation. A child process (--booking) asks
// the stand-in for them over loopback HTTP, as a visit would.

#include "Await.h"
#include "Catalogue.h"
#include "EndpointSupport.h"
#include "StandinServer.h"
#include "models/availability/AvailResponse.h"
#include "models/booking/CostsResponse.h"
#include "models/booking/PreReservation.h"
#include "models/booking/RateReference.h"
#include "models/booking/Reservation.h"
#include "network/BackgroundDecode.h"
#include "network/Json.h"
#include "network/SharedTexts.h"
#include "shell/ConfigRecords.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOffers = 2000;

QByteArray buildAnswer(int offers)
{
    const tarvo::standin::catalogue::AvailSearch search{
        u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s, u"2024-06-04T10:00:00.001Z"_s};
    return QJsonDocument(
               tarvo::standin::catalogue::availAnswer(
                   search, offers, u"https://uat-booking.tarvo.test/car-api-app/api/v1"_s))
        .toJson(QJsonDocument::Compact);
}

// The answer as the child process builds it.
QByteArray makeAnswer(int offers)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--answer"_s, QString::number(offers)});
    if (!child.waitForFinished(120'000) || child.exitCode() != 0) {
        std::fprintf(stderr, "the child process built no answer\n");
        std::exit(1);
    }
    return child.readAllStandardOutput();
}

const QByteArray &answerBytes()
{
    static const QByteArray bytes = makeAnswer(kOffers);
    return bytes;
}

// The booking path's answers, one line each: "/config", "/costs", "/preRes", "/makeRes".
enum BookingAnswer { ConfigAnswer, CostsAnswer, PreResAnswer, MakeResAnswer, BookingAnswers };

// Asks the stand-in, on a free loopback port, for the answers of one visit that books offer 2
// (limited mileage, so mileage plans) with its last protection bundle and one extra.
int printBookingAnswers()
{
    namespace standin = tarvo::standin;
    standin::StandinServer server;
    if (server.listen() == 0)
        return 1;
    const QString base = server.baseUrl().toString() + QLatin1StringView(standin::kPathPrefix);
    QNetworkAccessManager network;
    QString session;
    QList<QByteArray> answers;
    auto ask = [&](const QString &path, const std::optional<QJsonObject> &body) {
        QNetworkRequest request(QUrl(base + path));
        request.setRawHeader("tarvoSessionId", session.toUtf8());
        request.setRawHeader("ptid", "bench");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply =
            body ? network.post(request, QJsonDocument(*body).toJson(QJsonDocument::Compact))
                 : network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), reply->readAll().constData());
            std::exit(1);
        }
        answers.append(reply->readAll());
        return QJsonDocument::fromJson(answers.last()).object();
    };

    session = ask(u"/config"_s, std::nullopt).value(u"tarvoSessionId"_s).toString();
    const standin::catalogue::AvailSearch search{u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s,
                                                 u"2024-06-04T10:00:00.001Z"_s};
    const QJsonObject avail = standin::catalogue::availAnswer(search, 8, base);
    const QString referenceAvail = avail[u"selection"_s][u"referenceAvail"_s].toString();
    const QString offer = avail[u"vehicles"_s][2][u"prices"_s][0][u"reference"_s].toString();
    const QJsonObject costs = ask(
        u"/costs"_s, QJsonObject{{u"referenceAvail"_s, referenceAvail}, {u"reference"_s, offer}});

    const QJsonArray bundles = costs[u"bundles"_s].toArray();
    const QString bundle = bundles.last()[u"prices"_s][0][u"reference"_s].toString();
    tarvo::Extra extra = tarvo::json::decode<tarvo::CostsResponse>(answers.last()).extras.value(0);
    extra.quantity = 1;
    const QString reference =
        tarvo::injectExtraReferences(bundle, tarvo::makeExtraReferencesPayload({extra})).value();
    (void)ask(u"/preRes"_s, QJsonObject{{u"referenceAvail"_s, referenceAvail},
                                        {u"reference"_s, reference},
                                        {u"totalAmount"_s, 0.0}});
    (void)ask(u"/makeRes"_s, QJsonObject{{u"referenceAvail"_s, referenceAvail},
                                         {u"reference"_s, reference},
                                         {u"firstName"_s, u"Anne"_s},
                                         {u"lastName"_s, u"Byrne"_s},
                                         {u"email"_s, u"anne@example.ie"_s},
                                         {u"dialingCode"_s, u"+353"_s},
                                         {u"phoneNo"_s, u"871234567"_s}});
    for (const QByteArray &answer : answers)
        std::printf("%s\n", answer.constData());
    return 0;
}

const QList<QByteArray> &bookingAnswers()
{
    static const QList<QByteArray> answers = [] {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--booking"_s});
        const bool built = child.waitForFinished(120'000) && child.exitCode() == 0;
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        if (!built || lines.size() != BookingAnswers) {
            std::fprintf(stderr, "the child process built no booking answers\n");
            std::exit(1);
        }
        return lines;
    }();
    return answers;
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

// Bytes the main thread's heap hands out now: what decoded records hold, apart from pages that
// glibc keeps after a free.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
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

    // The records alone: decoded here, on the main thread's heap, and held. A first decode sizes
    // the parser's kept buffers, so that they do not count.
    (void)decode(bytes);
    {
        const size_t empty = heapInUse();
        tarvo::AvailResponse answer = decode(bytes);
        const size_t held = heapInUse() - empty;
        std::printf("\n%d offers: records hold %.0f bytes per offer, %.2fx the answer's %.0f "
                    "bytes (target <= 1.50x)\n",
                    offers, double(held) / offers, double(held) / double(bytes.size()),
                    double(bytes.size()) / offers);
    }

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
    // The decoding thread has just read the same answer: its parser is warm.
    double warm = 0;
    auto timed = [&warm, decode](QByteArrayView data) {
        tarvo::AvailResponse answer;
        warm = millisecondsOf([&] { answer = decode(data); });
        return answer;
    };
    (void)tarvo::test::await(tarvo::decodeInBackground(bytes, timed));
    std::printf("decode on a fresh thread (cold parser)      %8.2f ms\n", cold);
    std::printf("next answer on the decoding thread (warm)   %8.2f ms  (cold / warm %.2fx)\n", warm,
                cold / warm);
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

// Every value of `element`, depth first: each text shared, each number read.
void visitAll(simdjson::dom::element element, tarvo::json::detail::SharedTexts &texts,
              QList<QString> &strings, std::vector<double> &numbers)
{
    switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
        const simdjson::dom::array array(element);
        for (simdjson::dom::element item : array)
            visitAll(item, texts, strings, numbers);
        break;
    }
    case simdjson::dom::element_type::OBJECT: {
        const simdjson::dom::object object(element);
        for (simdjson::dom::key_value_pair field : object)
            visitAll(field.value, texts, strings, numbers);
        break;
    }
    case simdjson::dom::element_type::STRING:
        strings.append(texts.text(std::string_view(element)));
        break;
    case simdjson::dom::element_type::BOOL:
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    default:
        numbers.push_back(double(element));
        break;
    }
}

void simdjsonParseSharingTexts(benchmark::State &state)
{
    const QByteArray &bytes = answerBytes();
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    tarvo::json::detail::SharedTexts texts;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the answer");
            break;
        }
        QList<QString> strings;
        std::vector<double> numbers;
        visitAll(root, texts, strings, numbers);
        benchmark::DoNotOptimize(strings);
        texts.clear();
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

template<typename Record>
void decodeBookingAnswer(benchmark::State &state, BookingAnswer which)
{
    const QByteArray &bytes = bookingAnswers()[which];
    for (auto _ : state) {
        Record answer = tarvo::json::decode<Record>(bytes);
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void decodeConfigResponse(benchmark::State &state)
{
    decodeBookingAnswer<tarvo::ConfigResponse>(state, ConfigAnswer);
}

void decodeCostsResponse(benchmark::State &state)
{
    decodeBookingAnswer<tarvo::CostsResponse>(state, CostsAnswer);
}

void decodePreReservationResponse(benchmark::State &state)
{
    decodeBookingAnswer<tarvo::PreReservationResponse>(state, PreResAnswer);
}

void decodeReservationResponse(benchmark::State &state)
{
    decodeBookingAnswer<tarvo::ReservationResponse>(state, MakeResAnswer);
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
BENCHMARK(simdjsonParseSharingTexts)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(decodeAvailResponse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(decodeConfigResponse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(decodeCostsResponse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(decodePreReservationResponse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(decodeReservationResponse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the catalogue reads its data from resources
    if (argc == 3 && std::strcmp(argv[1], "--answer") == 0) {
        const QByteArray bytes = buildAnswer(std::atoi(argv[2]));
        return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout)
                       == size_t(bytes.size())
                   ? 0
                   : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--booking") == 0)
        return printBookingAnswers();
    // The main thread decodes here as the services' decoding thread does: its parser keeps its
    // buffers from one answer to the next.
    tarvo::json::keepParserBuffers();
    // Only N decodes of the answer, nothing else: for a profiler.
    if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) {
        const QByteArray &bytes = answerBytes();
        for (int i = std::atoi(argv[2]); i > 0; --i) {
            tarvo::AvailResponse answer = tarvo::json::decode<tarvo::AvailResponse>(bytes);
            benchmark::DoNotOptimize(answer);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    std::printf("answer: %d offers, %.2f MB\n", kOffers, answerBytes().size() / 1e6);
    const QList<QByteArray> &booking = bookingAnswers();
    std::printf("booking answers: config %lld, costs %lld, preRes %lld, makeRes %lld bytes\n",
                qint64(booking[ConfigAnswer].size()), qint64(booking[CostsAnswer].size()),
                qint64(booking[PreResAnswer].size()), qint64(booking[MakeResAnswer].size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    memoryAndColdParser(2000);
    memoryAndColdParser(10000);

    const double qt = reporter.times["qJsonDocumentParse/min_time:2.000"];
    const double simd = reporter.times["simdjsonDomParse/min_time:2.000"];
    const double texts = reporter.times["simdjsonParseSharingTexts/min_time:2.000"];
    const double records = reporter.times["decodeAvailResponse/min_time:2.000"];
    if (qt > 0 && simd > 0 && texts > 0 && records > 0) {
        std::printf("\nQJsonDocument::fromJson   %8.2f ms\n", qt);
        std::printf("simdjson DOM parse        %8.2f ms\n", simd);
        std::printf("parse and shared texts    %8.2f ms (%.2fx the parse)\n", texts, texts / simd);
        std::printf("decode into records       %8.2f ms\n", records);
        std::printf("records / QJsonDocument   %8.2fx (target <= 1.50x)\n", records / qt);
        std::printf("records / simdjson        %8.2fx (target <= 2.50x)\n", records / simd);
        std::printf("records / shared texts    %8.2fx\n", records / texts);
    }
    return 0;
}
