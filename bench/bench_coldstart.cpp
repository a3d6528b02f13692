// Cold start to the first frame: the demo host, running against the stand-in as scripts/demo
// runs it, beside an empty Qt Quick window of the same size. Each is started as a fresh
// process with fresh settings, alternately, several times; the time runs from the start of
// the process to the line it prints once its window has drawn its first frame. That line also
// gives the processor time the process used until then, over all its threads: on a loaded
// machine the wall time waits for other work, the processor time does not.
// Usage: bench_coldstart [ROUNDS]

#include "StandinServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Start
{
    double wallMs = 0;
    double processorMs = 0;
};

// Milliseconds from starting `program` to its "first frame" line, and the processor time it
// reports there; nothing when it fails.
std::optional<Start> timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    // A fresh installation each time: no settings or caches from the run before.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, home.path() + u"/cache"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    std::optional<double> elapsed;
    std::optional<Start> start;
    QByteArray output;
    QElapsedTimer timer;
    static const QRegularExpression line(u"first frame, processor ([0-9.]+) ms\n"_s);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        output += process.readAllStandardOutput();
        if (!elapsed && output.contains("first frame"))
            elapsed = timer.nsecsElapsed() / 1e6;
        // The line may come in pieces; the time is taken as its first piece arrives.
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(output));
        if (elapsed && match.hasMatch()) {
            start = Start{*elapsed, match.captured(1).toDouble()};
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    timer.start();
    process.start(program, arguments);
    loop.exec();
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString demo = QStringLiteral(TARVO_DEMO_PROGRAM);
    const QString bare = QStringLiteral(TARVO_BARE_WINDOW_PROGRAM);
    const int rounds = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 9;

    // The stand-in answers the demo from this process, on its own loopback port.
    tarvo::standin::StandinServer standin;
    if (!standin.listen()) {
        std::fprintf(stderr, "the stand-in service did not start\n");
        return 1;
    }
    const QStringList demoArguments{u"--standin"_s, standin.baseUrl().toString(),
                                    u"--first-frame"_s};

    std::printf("Cold start to the first frame (offscreen, software renderer), %d rounds, "
                "alternating, after one untimed start of each:\n",
                rounds);
    // The first start of each fills the file cache; it is not counted.
    if (!timeToFirstFrame(bare, {}) || !timeToFirstFrame(demo, demoArguments)) {
        std::fprintf(stderr, "a program did not show its first frame\n");
        return 1;
    }
    std::vector<double> demoMs, bareMs, demoCpuMs, bareCpuMs;
    for (int round = 0; round < rounds; ++round) {
        const auto bareRun = timeToFirstFrame(bare, {});
        const auto demoRun = timeToFirstFrame(demo, demoArguments);
        if (!bareRun || !demoRun) {
            std::fprintf(stderr, "a program did not show its first frame\n");
            return 1;
        }
        bareMs.push_back(bareRun->wallMs);
        demoMs.push_back(demoRun->wallMs);
        bareCpuMs.push_back(bareRun->processorMs);
        demoCpuMs.push_back(demoRun->processorMs);
        std::printf("  round %d: bare window %.1f ms (processor %.1f ms), demo %.1f ms (processor "
                    "%.1f ms)\n",
                    round + 1, bareRun->wallMs, bareRun->processorMs, demoRun->wallMs,
                    demoRun->processorMs);
    }
    const double bareMedian = median(bareMs);
    const double demoMedian = median(demoMs);
    std::printf("  bare Qt Quick window: median %.1f ms (min %.1f, max %.1f)\n", bareMedian,
                *std::min_element(bareMs.begin(), bareMs.end()),
                *std::max_element(bareMs.begin(), bareMs.end()));
    std::printf("  demo: median %.1f ms (min %.1f, max %.1f)\n", demoMedian,
                *std::min_element(demoMs.begin(), demoMs.end()),
                *std::max_element(demoMs.begin(), demoMs.end()));
    std::printf("  demo / bare window: %.2f\n", demoMedian / bareMedian);
    const double bareCpuMedian = median(bareCpuMs);
    const double demoCpuMedian = median(demoCpuMs);
    std::printf("  processor time to the first frame: bare window median %.1f ms, demo median "
                "%.1f ms, demo / bare window: %.2f\n",
                bareCpuMedian, demoCpuMedian, demoCpuMedian / bareCpuMedian);
    // The demo asks for its configuration as it starts; before its first frame or after it.
    std::printf("  requests the stand-in answered the demo meanwhile: %lld\n",
                static_cast<long long>(standin.requests().size()));
    return 0;
}
