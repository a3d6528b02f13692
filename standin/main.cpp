// tarvo-standin: runs the stand-in booking service on loopback until SIGTERM or SIGINT.

#include "StandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected socket pair: onSignal() writes to the second end and the event loop watches the
// first. It is global because a signal handler receives no context of its own.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here; the event loop picks the byte up.
    const char byte = 1;
    // The result is dropped because the handler has nowhere to report it; a single byte is enough
    // to wake the notifier.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// The order is socket pair, notifier, handlers, so that a signal finds a valid descriptor to write
// to. On false, errno is still that of the failed call, which main() prints.
bool quitOnTerminationSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // The byte is never read, so the socket stays readable; without this the notifier could
        // fire again until the loop ends.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by a signal resume where possible instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
           && ::sigaction(SIGINT, &action, nullptr) == 0;
}

// The certificate chain (the server's own first) and the key in PEM files, or false.
bool readTls(const QString &chainFile, const QString &keyFile, QList<QSslCertificate> &chain,
             QSslKey &key)
{
    // An unreadable file or one without certificates gives an empty list, which is refused below.
    chain = QSslCertificate::fromPath(chainFile);
    QFile file(keyFile);
    if (chain.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pem = file.readAll();
    // The constructor has to be told the algorithm and gives a null key when the PEM does not fit,
    // so EC is tried first and then RSA. Any other kind of key ends in false.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        key = QSslKey(pem, algorithm);
        if (!key.isNull())
            return true;
    }
    return false;
}

} // namespace

// Returns 2 for option values or combinations it refuses, 1 when something cannot be set up, and
// otherwise the event loop's code, which is 0 after quit().
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback stand-in for the Tarvo booking service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Append one JSON line per request to FILE."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption offersOption(QStringLiteral("offers"),
                                          QStringLiteral("Offers per availability answer."),
                                          QStringLiteral("N"), QStringLiteral("40"));
    const QCommandLineOption certificateOption(
        QStringLiteral("tls-certificate"),
        QStringLiteral("Serve HTTPS with the certificate chain in FILE (PEM, its own first)."),
        QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("tls-key"),
                                       QStringLiteral("The private key of that certificate (PEM)."),
                                       QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(offersOption);
    parser.addOption(logOption);
    parser.addOption(certificateOption);
    parser.addOption(keyOption);
    // Ends the program by itself for --help and for unknown options.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // "-1" and "abc" fail to convert, 65536 converts but is too large. The limit keeps the cast to
    // quint16 below exact.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "tarvo-standin: invalid port %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    bool offersOk = false;
    const int offers = parser.value(offersOption).toInt(&offersOk);
    if (!offersOk || offers < 0 || offers > 100000) {
        std::fprintf(stderr, "tarvo-standin: invalid offer count %s\n",
                     qPrintable(parser.value(offersOption)));
        return 2;
    }

    // Installed before the server listens. A signal that comes before exec() leaves its byte in
    // the socket, and the loop finds it on starting.
    if (!quitOnTerminationSignals(app)) {
        std::perror("tarvo-standin: cannot install signal handlers");
        return 1;
    }

    tarvo::standin::StandinServer server;
    server.setOfferCount(offers);
    if (parser.isSet(logOption) && !server.setLogFile(parser.value(logOption))) {
        std::fprintf(stderr, "tarvo-standin: cannot open log file %s\n",
                     qPrintable(parser.value(logOption)));
        return 1;
    }
    // True when exactly one of the two options is given, since neither file is of use alone.
    if (parser.isSet(certificateOption) != parser.isSet(keyOption)) {
        std::fprintf(stderr, "tarvo-standin: --tls-certificate and --tls-key go together\n");
        return 2;
    }
    if (parser.isSet(certificateOption)) {
        QList<QSslCertificate> chain;
        QSslKey key;
        if (!readTls(parser.value(certificateOption), parser.value(keyOption), chain, key)) {
            std::fprintf(stderr, "tarvo-standin: cannot read the certificate %s or the key %s\n",
                         qPrintable(parser.value(certificateOption)),
                         qPrintable(parser.value(keyOption)));
            return 1;
        }
        // Has to happen before listen(), so that the first connection already meets TLS.
        server.useTls(chain, key);
    }
    // listen() returns the port in use and 0 on failure. With --port 0 the port actually chosen
    // appears in baseUrl() below.
    if (server.listen(quint16(port)) == 0) {
        std::fprintf(stderr, "tarvo-standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }

    // Method, path and status only: identifiers travel in headers and queries, and this
    // output ends up in CI logs.
    QObject::connect(&server, &tarvo::standin::StandinServer::requestRecorded, &app,
                     [](const tarvo::standin::RecordedRequest &request) {
                         std::fprintf(stderr, "tarvo-standin: %s %s -> %d\n",
                                      request.method.constData(), qPrintable(request.path),
                                      request.status);
                     });

    std::printf("tarvo-standin listening on %s\n",
                server.baseUrl().toString().toUtf8().constData());
    // Output to a pipe is buffered in blocks, so a parent process waiting for this line would not
    // see it without the flush.
    std::fflush(stdout);
    return app.exec();
}
