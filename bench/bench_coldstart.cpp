// Cold start to the first frame: the demo host, running against the stand-in as scripts/demo
// runs it, beside an empty Qt Quick window of the same size and one that shows a line of text.
// Each is started as a fresh process with fresh settings, in turn, several times; the time runs
// from the start of the process to the line it prints once its window has drawn its first
// frame. That line also gives the processor time the process used until then, over all its
// threads: on a loaded machine the wall time waits for other work, the processor time does not.
// Where valgrind is installed, the demo and the StackView window are also run five times each
// under callgrind, and the median of the instructions each ran is taken: a measure that no load
// on the machine sways. Both the run to the first frame and the whole run, which goes on to what
// the first frame set going (the demo reads its later screens in the background) and to the
// teardown.
// Usage: bench_coldstart [ROUNDS]

#include "StandinServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

// A fresh installation each time: no settings or caches from the run before.
QProcessEnvironment freshEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, home.path() + u"/cache"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);
    return environment;
}

struct Instructions
{
    double toFirstFrame = 0;
    double whole = 0;
};

// The instructions `program` ran, over all its threads, counted by callgrind: from its start
// to its first frame, where it asks to quit, and in all; nothing when it fails.
std::optional<Instructions> instructionsOf(const QString &valgrind, const QString &program,
                                           const QStringList &arguments)
{
    QTemporaryDir home;
    const QString out = home.filePath(u"callgrind.out"_s);
    QProcess process;
    process.setProcessEnvironment(freshEnvironment(home));
    process.setStandardOutputFile(QProcess::nullDevice());
    // The count so far is written apart as the program asks to quit: its first frame.
    process.start(valgrind,
                  QStringList{u"--tool=callgrind"_s, u"--dump-before=QCoreApplication::quit()"_s,
                              u"--callgrind-out-file="_s + out, program}
                      + arguments);
    if (!process.waitForFinished(600'000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    static const QRegularExpression collected(u"Collected : ([0-9]+)"_s);
    const QRegularExpressionMatch whole =
        collected.match(QString::fromLocal8Bit(process.readAllStandardError()));
    QFile firstPart(out + u".1"_s);
    if (process.exitCode() != 0 || !whole.hasMatch() || !firstPart.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression totals(u"^totals: ([0-9]+)$"_s,
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch first = totals.match(QString::fromLatin1(firstPart.readAll()));
    if (!first.hasMatch())
        return std::nullopt;
    return Instructions{first.captured(1).toDouble(), whole.captured(1).toDouble()};
}

// Milliseconds from starting `program` to its "first frame" line, and the processor time it
// reports there; nothing when it fails.
std::optional<Start> timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(freshEnvironment(home));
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

    // The target is against the empty window. A window that shows one line of text in the
    // system's font is measured beside it, for what any text costs as it starts: fontconfig
    // reads its configuration and Qt its font list before the first glyph. So is the least host
    // of the kit, that line in a StackView, for what the host's controls cost before the kit's.
    struct Program
    {
        const char *name;
        QString path;
        QStringList arguments;
        std::vector<double> wallMs;
        std::vector<double> processorMs;
    };
    std::vector<Program> programs{
        {"bare window", bare, {}, {}, {}},
        {"window with a line of text", bare, {u"--text"_s}, {}, {}},
        {"window with a StackView", bare, {u"--stack"_s}, {}, {}},
        {"demo", demo, demoArguments, {}, {}},
    };

    std::printf("Cold start to the first frame (offscreen, software renderer), %d rounds, "
                "in turn, after one untimed start of each:\n",
                rounds);
    // The first start of each fills the file cache; it is not counted.
    for (const Program &program : programs) {
        if (!timeToFirstFrame(program.path, program.arguments)) {
            std::fprintf(stderr, "%s did not show its first frame\n", program.name);
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        std::printf("  round %d:", round + 1);
        for (Program &program : programs) {
            const auto run = timeToFirstFrame(program.path, program.arguments);
            if (!run) {
                std::fprintf(stderr, "\n%s did not show its first frame\n", program.name);
                return 1;
            }
            program.wallMs.push_back(run->wallMs);
            program.processorMs.push_back(run->processorMs);
            std::printf(" %s %.1f ms (processor %.1f ms)%s", program.name, run->wallMs,
                        run->processorMs, &program == &programs.back() ? "\n" : ",");
        }
    }
    for (const Program &program : programs) {
        std::printf("  %s: median %.1f ms (min %.1f, max %.1f), processor time median %.1f ms\n",
                    program.name, median(program.wallMs),
                    *std::min_element(program.wallMs.begin(), program.wallMs.end()),
                    *std::max_element(program.wallMs.begin(), program.wallMs.end()),
                    median(program.processorMs));
    }
    const Program &bareWindow = programs[0];
    const Program &textWindow = programs[1];
    const Program &stackWindow = programs[2];
    const Program &demoHost = programs[3];
    std::printf("  demo / bare window: %.2f (target <= 2), processor time %.2f\n",
                median(demoHost.wallMs) / median(bareWindow.wallMs),
                median(demoHost.processorMs) / median(bareWindow.processorMs));
    std::printf("  demo / window with a line of text: %.2f, processor time %.2f\n",
                median(demoHost.wallMs) / median(textWindow.wallMs),
                median(demoHost.processorMs) / median(textWindow.processorMs));
    std::printf("  demo / window with a StackView: %.2f, processor time %.2f\n",
                median(demoHost.wallMs) / median(stackWindow.wallMs),
                median(demoHost.processorMs) / median(stackWindow.processorMs));

    // Counted, not timed: the same on a busy machine as on an idle one.
    const QString valgrind = QStandardPaths::findExecutable(u"valgrind"_s);
    if (valgrind.isEmpty()) {
        std::printf("  instructions to the first frame: not counted (valgrind is not installed)\n");
    } else {
        // The kit starts reading its later screens on a thread of its own as the first frame
        // comes, and how far that thread gets before the count is taken depends on how valgrind
        // takes turns between the threads: one count sways by a few million. The median of
        // several does not.
        constexpr int kCounts = 5;
        std::vector<Instructions> stackCounts;
        std::vector<Instructions> demoCounts;
        for (int i = 0; i < kCounts; ++i) {
            const auto stack = instructionsOf(valgrind, stackWindow.path, stackWindow.arguments);
            const auto demoRun = instructionsOf(valgrind, demoHost.path, demoHost.arguments);
            if (!stack || !demoRun) {
                std::fprintf(stderr, "callgrind did not count a start to its first frame\n");
                return 1;
            }
            stackCounts.push_back(*stack);
            demoCounts.push_back(*demoRun);
        }
        const auto medianOf = [](const std::vector<Instructions> &counts, auto part) {
            std::vector<double> values;
            for (const Instructions &count : counts)
                values.push_back(count.*part / 1e6);
            return median(values);
        };
        const auto rangeOf = [](const std::vector<Instructions> &counts, auto part) {
            std::vector<double> values;
            for (const Instructions &count : counts)
                values.push_back(count.*part / 1e6);
            return std::pair(*std::min_element(values.begin(), values.end()),
                             *std::max_element(values.begin(), values.end()));
        };
        const double stackFirst = medianOf(stackCounts, &Instructions::toFirstFrame);
        const double demoFirst = medianOf(demoCounts, &Instructions::toFirstFrame);
        const double stackWhole = medianOf(stackCounts, &Instructions::whole);
        const double demoWhole = medianOf(demoCounts, &Instructions::whole);
        const auto [demoFirstLow, demoFirstHigh] = rangeOf(demoCounts, &Instructions::toFirstFrame);
        const auto [demoWholeLow, demoWholeHigh] = rangeOf(demoCounts, &Instructions::whole);
        std::printf("  instructions to the first frame (callgrind, median of %d): demo %.1f M "
                    "(%.1f to %.1f), window with a StackView %.1f M, demo / window with a "
                    "StackView: %.2f\n",
                    kCounts, demoFirst, demoFirstLow, demoFirstHigh, stackFirst,
                    demoFirst / stackFirst);
        std::printf("  instructions of the whole run, quitting at the first frame (median of %d): "
                    "demo %.1f M (%.1f to %.1f), window with a StackView %.1f M, demo / window "
                    "with a StackView: %.2f\n",
                    kCounts, demoWhole, demoWholeLow, demoWholeHigh, stackWhole,
                    demoWhole / stackWhole);
    }
    // The demo asks for its configuration as it starts; before its first frame or after it.
    std::printf("  requests the stand-in answered the demo meanwhile: %lld\n",
                static_cast<long long>(standin.requests().size()));
    return 0;
}
