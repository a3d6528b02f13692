#include "Await.h"
#include "LogCapture.h"
#include "StandinFixture.h"
#include "TestEnvironment.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"
#include "network/Transfer.h"
#include "shell/ConfigViewModel.h"
#include "shell/UserDefaultsService.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tarvo;

namespace {

struct Body
{
    double amount = 1.5;
    QJsonObject toJson() const { return json::ObjectWriter().put("amount"_L1, amount).object(); }
};

QCoro::Task<QByteArray> get(QString url, Headers headers)
{
    QByteArray method("GET");
    co_return co_await NetworkManager::shared().sendJSONRequest(QUrl(url), method, headers);
}

QCoro::Task<QByteArray> post(QString url, Headers headers, std::optional<Body> body)
{
    QByteArray method("POST");
    if (body)
        co_return co_await NetworkManager::shared().sendJSONRequest(QUrl(url), method, headers,
                                                                    *body);
    co_return co_await NetworkManager::shared().sendJSONRequest(QUrl(url), method, headers);
}

// Runs the request to its end and hands back what it threw, or rethrows nothing.
template<typename E>
std::optional<E> failure(QCoro::Task<QByteArray> task)
{
    try {
        test::await(std::move(task));
    } catch (const E &e) {
        return e;
    } catch (const std::exception &e) {
        qWarning() << "unexpected error" << e.what();
    }
    return std::nullopt;
}

QList<QByteArray> headerNames(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QList<QByteArray> names;
    for (const auto &[name, value] : headers)
        names.append(name.toLower());
    return names;
}

QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, QByteArray name)
{
    for (const auto &[n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// A peer that reads each request whole (head and declared body) and records it with the number
// of the connection it came on; then, by turns from `replies` (the last repeats), it answers on
// the connection it keeps open, or, for an empty reply, closes it without a byte of answer.
class HangUpPeer : public QTcpServer
{
public:
    struct Arrival
    {
        QByteArray method;
        QByteArray path;
        QByteArray contentLength;
        QByteArray body;
        int connection = 0;
    };

    explicit HangUpPeer(QList<QByteArray> replies)
        : m_replies(std::move(replies))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                const int number = ++m_connections;
                auto pending = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, number, pending] {
                    pending->append(socket->readAll());
                    while (take(*pending, socket, number)) {
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(path);
    }
    QList<Arrival> arrivals() const { return m_arrivals; }
    QList<Arrival> arrivals(const QByteArray &path) const
    {
        QList<Arrival> found;
        for (const Arrival &arrival : m_arrivals)
            if (arrival.path == path)
                found.append(arrival);
        return found;
    }

    static QByteArray keptOpen(const QByteArray &body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    // Whether a whole request was taken (and the connection is still open for the next one).
    bool take(QByteArray &pending, QTcpSocket *socket, int connection)
    {
        const qsizetype headEnd = pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QByteArray head = pending.left(headEnd);
        Arrival arrival;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                arrival.contentLength = line.mid(15).trimmed();
        }
        const qsizetype length = arrival.contentLength.toLongLong();
        if (pending.size() < headEnd + 4 + length)
            return false;
        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        arrival.method = requestLine.value(0);
        arrival.path = requestLine.value(1);
        arrival.body = pending.mid(headEnd + 4, length);
        arrival.connection = connection;
        pending.remove(0, headEnd + 4 + length);
        m_arrivals.append(arrival);
        const QByteArray reply = m_replies.at(std::min(m_arrivals.size(), m_replies.size()) - 1);
        if (reply.isEmpty()) {
            socket->disconnectFromHost();
            return false;
        }
        socket->write(reply);
        return true;
    }

    QList<QByteArray> m_replies;
    QList<Arrival> m_arrivals;
    int m_connections = 0;
};

// A peer that answers any request with `total` bytes in chunks, without a declared length, made
// as the socket drains rather than held; it stops when the client goes.
class EndlessPeer : public QTcpServer
{
public:
    explicit EndlessPeer(qint64 total)
        : m_total(total)
        , m_chunk(QByteArray::number(qlonglong(chunkBytes), 16) + "\r\n"
                  + QByteArray(chunkBytes, 'x') + "\r\n")
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().contains("\r\n\r\n")
                        && !socket->property("sending").toBool()) {
                        socket->setProperty("sending", true);
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                      "Transfer-Encoding: chunked\r\n\r\n");
                        feed(socket);
                    }
                });
                connect(socket, &QTcpSocket::bytesWritten, socket,
                        [this, socket] { feed(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    qint64 sent() const { return m_sent; }

private:
    static constexpr qint64 chunkBytes = 64 * 1024;

    void feed(QTcpSocket *socket)
    {
        while (socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() < 4 * chunkBytes) {
            if (m_sent >= m_total) {
                socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            socket->write(m_chunk);
            m_sent += chunkBytes;
        }
    }

    qint64 m_total;
    QByteArray m_chunk;
    qint64 m_sent = 0;
};

// A peer that holds every connection until the client lets it go: to "/good" it gives a whole
// answer, to any other path the first bytes of `answer` and then no more, or one more byte at
// every `drip`. It counts the connections with such a held answer that the client keeps open.
class HoldingPeer : public QTcpServer
{
public:
    HoldingPeer(QByteArray answer, std::chrono::milliseconds drip)
        : m_answer(std::move(answer))
        , m_drip(drip)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto pending = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
                    pending->append(socket->readAll());
                    // Requests without a body: each ends with its head.
                    for (qsizetype end = pending->indexOf("\r\n\r\n"); end >= 0;
                         end = pending->indexOf("\r\n\r\n")) {
                        const QByteArray line = pending->left(pending->indexOf('\r'));
                        pending->remove(0, end + 4);
                        respond(socket, line.split(' ').value(1));
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    if (socket->property("holding").toBool())
                        --m_holding;
                    socket->deleteLater();
                });
            }
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(path));
    }
    int holding() const { return m_holding; }

private:
    void respond(QTcpSocket *socket, const QByteArray &path)
    {
        if (path == "/good") {
            socket->write(HangUpPeer::keptOpen("{\"ok\":true}"));
            return;
        }
        if (!socket->property("holding").toBool()) {
            socket->setProperty("holding", true);
            ++m_holding;
        }
        socket->write(m_answer);
        if (m_drip.count() > 0) {
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("e"); });
            timer->start(m_drip);
        }
    }

    QByteArray m_answer;
    std::chrono::milliseconds m_drip;
    int m_holding = 0;
};

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 where there is none.
qint64 statusKb(const QByteArray &name)
{
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets the process's peak resident size back to its present one.
bool resetPeakMemory()
{
    QFile file(u"/proc/self/clear_refs"_s);
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

} // namespace

class TestNetworkManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A host's console carries only what the kit means to print: no warning of Qt's, as
        // from aborting a reply that failed already or trimming a cache that has no folder.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    void getSendsExactlyTheCallersHeaders()
    {
        test::StandinFixture standin;
        const QByteArray body = test::await(get(configURL(), {{u"ptid"_s, u"host-a"_s}}));
        QVERIFY(body.contains("\"tarvoSessionId\""));

        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].url.toString(), configURL());
        QCOMPARE(sent[0].method, "GET"_ba);
        QCOMPARE(sent[0].headers, (QList<QPair<QByteArray, QByteArray>>{{"ptid", "host-a"}}));
        QVERIFY(sent[0].body.isEmpty());

        const auto arrived = standin.server.requests();
        QCOMPARE(arrived.size(), 1);
        QVERIFY(!headerNames(arrived[0].headers).contains("content-type"));
        QVERIFY(!headerNames(arrived[0].headers).contains("tarvosessionid"));
    }

    // A header without a value goes out empty, however the caller made it empty: the service
    // tells a missing identifier from an empty one.
    void headerWithoutValueIsSentEmpty_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << u""_s;
    }

    void headerWithoutValueIsSentEmpty()
    {
        QFETCH(QString, value);
        test::StandinFixture standin;
        standin.server.setNextStatus(200, "{}");
        test::await(get(locationsURL(), {{u"ptid"_s, u"p"_s}, {u"tarvoSessionId"_s, value}}));
        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QVERIFY(headerNames(sent[0].headers).contains("tarvosessionid"));
        const auto arrived = standin.server.requests();
        QCOMPARE(arrived.size(), 1);
        QVERIFY(headerNames(arrived[0].headers).contains("tarvosessionid"));
        QCOMPARE(headerValue(arrived[0].headers, "tarvoSessionId"), QByteArray());
        QCOMPARE(headerValue(arrived[0].headers, "ptid"), "p"_ba);
    }

    void postWithBodyCarriesOneJsonContentType()
    {
        test::StandinFixture standin;
        standin.server.setNextStatus(200, "{}");
        test::await(post(availURL(), {{u"content-type"_s, u"text/plain"_s}, {u"ptid"_s, u"p"_s}},
                         Body{2.25}));
        const auto sent = standin.redirect->sent();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, R"({"amount":2.25})"_ba);
        QCOMPARE(headerNames(sent[0].headers).count("content-type"), 1);
        QCOMPARE(headerValue(sent[0].headers, "Content-Type"), "application/json"_ba);
        const auto arrived = standin.server.requests();
        QCOMPARE(headerNames(arrived[0].headers).count("content-type"), 1);
        QCOMPARE(headerValue(arrived[0].headers, "content-type"), "application/json"_ba);
        QCOMPARE(arrived[0].body, R"({"amount":2.25})"_ba);
    }

    void postWithoutBodySendsNoContentType()
    {
        test::StandinFixture standin;
        standin.server.setNextStatus(200, "{}");
        test::await(post(availURL(), {{u"ptid"_s, u"p"_s}}, std::nullopt));
        const auto arrived = standin.server.requests();
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived[0].method, "POST"_ba);
        QVERIFY(!headerNames(arrived[0].headers).contains("content-type"));
        QVERIFY(arrived[0].body.isEmpty());
    }

    void statuses_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("expectedStatus"); // 0: the body comes back
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<bool>("unknown");
        using P = test::RawHttpPeer;
        QTest::newRow("200") << P::answer(200, "ok") << 0 << u"ok"_s << false;
        QTest::newRow("299") << P::answer(299, "edge") << 0 << u"edge"_s << false;
        QTest::newRow("204 empty") << P::answer(204, "") << 0 << QString() << false;
        QTest::newRow("300") << P::answer(300, "moved") << 300 << u"moved"_s << false;
        QTest::newRow("404 text") << P::answer(404, "{\"name\":\"NotFound\"}") << 404
                                  << u"{\"name\":\"NotFound\"}"_s << false;
        QTest::newRow("500 empty") << P::answer(500, "") << 500 << QString() << false;
        QTest::newRow("404 not UTF-8") << P::answer(404, "\xff\xfe\xfd") << 0 << QString() << true;
        QTest::newRow("404 ending inside a sequence")
            << P::answer(404, "abc\xc3") << 0 << QString() << true;
    }

    void statuses()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, expectedStatus);
        QFETCH(QString, expectedText);
        QFETCH(bool, unknown);
        test::RawHttpPeer peer(response);
        auto redirect = peer.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });

        if (expectedStatus == 0 && !unknown) {
            QCOMPARE(QString::fromUtf8(test::await(get(configURL(), {}))), expectedText);
            return;
        }
        const auto error = failure<NetworkError>(get(configURL(), {}));
        QVERIFY(error);
        if (unknown) {
            QCOMPARE(error->kind(), NetworkError::Kind::unknownError);
        } else {
            QCOMPARE(error->kind(), NetworkError::Kind::serverError);
            QCOMPARE(error->statusCode(), expectedStatus);
            QCOMPARE(error->text(), expectedText);
        }
    }

    void timeoutIsNotACancellation()
    {
        QCOMPARE(NetworkManager::shared().limits().idle, 60s);
        test::RawHttpPeer silent; // reads the request, never answers
        auto redirect = silent.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        TransferLimits limits = NetworkManager::defaultLimits;
        limits.idle = 300ms;
        NetworkManager::shared().setLimits(limits);
        auto cleanup = qScopeGuard([] {
            NetworkManager::shared().setAccessManager(nullptr);
            NetworkManager::shared().setLimits(NetworkManager::defaultLimits);
        });
        const auto error = failure<UrlError>(get(configURL(), {}));
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::timedOut);
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<UrlError::Code>("code");
        QTest::newRow("host outside the service")
            << u"https://elsewhere.invalid/x"_s << UrlError::Code::cannotFindHost;
    }

    void transportFailures()
    {
        QFETCH(QString, url);
        QFETCH(UrlError::Code, code);
        test::StandinFixture standin;
        const auto error = failure<UrlError>(get(url, {}));
        QVERIFY(error);
        QCOMPARE(error->code(), code);
    }

    void refusedConnection()
    {
        test::RawHttpPeer peer;
        auto redirect = peer.makeRedirect();
        peer.close(); // nobody listens on that port any more
        NetworkManager::shared().setAccessManager(redirect.get());
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });
        const auto error = failure<UrlError>(get(configURL(), {}));
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::cannotConnectToHost);
    }

    void requestsThatCannotBeSentSendNothing_data()
    {
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("encodingFails");
        QTest::newRow("CR LF in a value")
            << Headers{{u"ptid"_s, u"a\r\nX-Injected: 1"_s}} << 1.0 << false;
        QTest::newRow("LF in a value") << Headers{{u"ptid"_s, u"a\nb"_s}} << 1.0 << false;
        QTest::newRow("NUL in a value") << Headers{{u"ptid"_s, QString(QChar(0))}} << 1.0 << false;
        QTest::newRow("colon in a name") << Headers{{u"a:b"_s, u"v"_s}} << 1.0 << false;
        QTest::newRow("body with NaN") << Headers{{u"ptid"_s, u"p"_s}} << std::nan("") << true;
    }

    void requestsThatCannotBeSentSendNothing()
    {
        QFETCH(Headers, headers);
        QFETCH(double, amount);
        QFETCH(bool, encodingFails);
        test::StandinFixture standin;
        if (encodingFails) {
            const auto error = failure<NetworkError>(post(availURL(), headers, Body{amount}));
            QVERIFY(error);
            QCOMPARE(error->kind(), NetworkError::Kind::decodingError);
        } else {
            QVERIFY(failure<RequestError>(post(availURL(), headers, Body{amount})));
        }
        QVERIFY(standin.redirect->sent().isEmpty());
        QVERIFY(standin.server.requests().isEmpty());
    }

    // A hostile or broken peer, through the kit's own request path. Deadlines and caps are
    // shortened only where a row says so; `elsewhere` stands for another host.
    void hostilePeers_data()
    {
        QTest::addColumn<QList<QByteArray>>("responses");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("dripMs");       // 0: the answer ends
        QTest::addColumn<int>("deadlineMs");   // 0: production deadline
        QTest::addColumn<int>("maxBody");      // 0: production cap
        QTest::addColumn<int>("expectedCode"); // -1: success, else a UrlError::Code
        // The answer's status; for a UrlError, the status of the answer it cut short (0: none).
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expectedBody");
        using P = test::RawHttpPeer;
        using C = UrlError::Code;
        const QByteArray other = "http://127.0.0.1:%OTHER%/car-api-app/api/v1/avail";
        const QByteArray big(4096, 'a');

        QTest::newRow("cross-host 307 POST")
            << QList{P::redirect(307, other)} << "POST"_ba << 0 << 0 << 0 << int(C::redirectRefused)
            << 0 << QByteArray();
        QTest::newRow("cross-host 302 POST")
            << QList{P::redirect(302, other)} << "POST"_ba << 0 << 0 << 0 << int(C::redirectRefused)
            << 0 << QByteArray();
        QTest::newRow("cross-host 302 GET") << QList{P::redirect(302, other)} << "GET"_ba << 0 << 0
                                            << 0 << int(C::redirectRefused) << 0 << QByteArray();
        QTest::newRow("same-origin 302 GET is followed")
            << QList{P::redirect(302, "/car-api-app/api/v1/config?moved"), P::answer(200, "ok")}
            << "GET"_ba << 0 << 0 << 0 << -1 << 200 << "ok"_ba;
        QTest::newRow("same-origin 307 POST is not")
            << QList{P::redirect(307, "/car-api-app/api/v1/avail2"), P::answer(200, "ok")}
            << "POST"_ba << 0 << 0 << 0 << int(C::redirectRefused) << 0 << QByteArray();
        // Through the loopback the kit's https address is plain http already; in production
        // this is the service host's https answer pointing to its own http address.
        QTest::newRow("https to http on the service host")
            << QList{P::redirect(301, "http://uat-booking.tarvo.test/car-api-app/api/v1/config")}
            << "GET"_ba << 0 << 0 << 0 << int(C::redirectRefused) << 0 << QByteArray();
        QTest::newRow("slow drip within the idle timeout")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{"} << "GET"_ba
            << 50 << 600 << 0 << int(C::timedOut) << 200 << QByteArray();
        QTest::newRow("oversize answer, declared")
            << QList{P::answer(200, big)} << "GET"_ba << 0 << 0 << 1024
            << int(C::dataLengthExceedsMaximum) << 200 << QByteArray();
        QTest::newRow("oversize answer, undeclared")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big} << "GET"_ba
            << 0 << 0 << 1024 << int(C::dataLengthExceedsMaximum) << 200 << QByteArray();
        QTest::newRow("answer at the cap")
            << QList{P::answer(200, big)} << "GET"_ba << 0 << 0 << 4096 << -1 << 200 << big;
        // Many megabytes at once over the loopback are taken in slices: every byte in its
        // place, and the cap still counted over all of them.
        QByteArray large(3'000'007, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char('a' + i % 23);
        QTest::newRow("large answer, declared")
            << QList{P::answer(200, large)} << "GET"_ba << 0 << 0 << 0 << -1 << 200 << large;
        QTest::newRow("large answer, undeclared")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + large} << "GET"_ba
            << 0 << 0 << 0 << -1 << 200 << large;
        QTest::newRow("large answer one byte over the cap, undeclared")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + large} << "GET"_ba
            << 0 << 0 << int(large.size() - 1) << int(C::dataLengthExceedsMaximum) << 200
            << QByteArray();
        // The production caps: the error text keeps its beginning only.
        QTest::newRow("oversize error body")
            << QList{P::answer(500, QByteArray(5'000'000, 'e'))} << "GET"_ba << 0 << 0 << 0 << -1
            << 500 << QByteArray(NetworkManager::maxErrorText, 'e');
        // Cut inside a two-byte letter: the shortened body is still text.
        const QByteArray letters = "x" + QByteArray("\xc3\xa9").repeated(3'000'000);
        QTest::newRow("oversize error body cut inside a letter")
            << QList{P::answer(500, letters)} << "GET"_ba << 0 << 0 << 0 << -1 << 500
            << letters.left(1 + 2 * (NetworkManager::maxErrorText - 1));
    }

    void hostilePeers()
    {
        QFETCH(QList<QByteArray>, responses);
        QFETCH(QByteArray, method);
        QFETCH(int, dripMs);
        QFETCH(int, deadlineMs);
        QFETCH(int, maxBody);
        QFETCH(int, expectedCode);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expectedBody);

        test::RawHttpPeer elsewhere(test::RawHttpPeer::answer(200, "{\"taken\":true}"));
        for (QByteArray &response : responses)
            response.replace("%OTHER%", QByteArray::number(elsewhere.serverPort()));
        test::RawHttpPeer peer;
        peer.setResponses(responses);
        peer.setDrip(std::chrono::milliseconds(dripMs));
        auto redirect = peer.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        TransferLimits limits = NetworkManager::defaultLimits;
        if (deadlineMs > 0)
            limits.deadline = std::chrono::milliseconds(deadlineMs);
        if (maxBody > 0)
            limits.maxBody = maxBody;
        NetworkManager::shared().setLimits(limits);
        auto cleanup = qScopeGuard([] {
            NetworkManager::shared().setAccessManager(nullptr);
            NetworkManager::shared().setLimits(NetworkManager::defaultLimits);
        });

        const Headers headers{{u"ptid"_s, u"host-a"_s}, {u"tarvoSessionId"_s, u"s-1"_s}};
        auto request =
            method == "GET" ? get(availURL(), headers) : post(availURL(), headers, Body{3.5});
        try {
            const QByteArray body = test::await(std::move(request));
            QCOMPARE(expectedCode, -1);
            QCOMPARE(expectedStatus, 200);
            QCOMPARE(body, expectedBody);
        } catch (const UrlError &e) {
            QCOMPARE(int(e.code()), expectedCode);
            QCOMPARE(e.answerStatus().value_or(0), expectedStatus);
        } catch (const NetworkError &e) {
            QCOMPARE(e.kind(), NetworkError::Kind::serverError);
            QCOMPARE(e.statusCode(), expectedStatus);
            QCOMPARE(e.text().toUtf8(), expectedBody);
        }
        // Nothing of the request, not even a connection, reached the other host.
        QCOMPARE(elsewhere.connections(), 0);
    }

    // Qt sends a request once more on a new connection when its connection closes after the
    // request went out but before any byte of the answer. A request that changes something on
    // the service fails instead, and arrives once, whole, with its declared length; one that
    // only reads is still sent again.
    void unansweredRequestGoesAgainOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("keptAlive"); // an earlier request left the connection open
        QTest::addColumn<Resend>("resend");
        QTest::addColumn<int>("arrivals");
        QTest::newRow("refused, fresh connection") << false << Resend::refused << 1;
        QTest::newRow("refused, kept-alive connection") << true << Resend::refused << 1;
        QTest::newRow("allowed, fresh connection") << false << Resend::allowed << 2;
        QTest::newRow("allowed, kept-alive connection") << true << Resend::allowed << 2;
    }

    void unansweredRequestGoesAgainOnlyWhenAllowed()
    {
        QFETCH(bool, keptAlive);
        QFETCH(Resend, resend);
        QFETCH(int, arrivals);
        const QByteArray answer = HangUpPeer::keptOpen("{\"ok\":true}");
        HangUpPeer peer(keptAlive ? QList<QByteArray>{answer, {}, answer}
                                  : QList<QByteArray>{{}, answer});
        QNetworkAccessManager manager;
        NetworkManager::shared().setAccessManager(&manager);
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });

        if (keptAlive)
            QCOMPARE(test::await(get(peer.url(u"/config"_s), {})), "{\"ok\":true}"_ba);
        QByteArray method("POST");
        const Headers headers{{u"ptid"_s, u"p"_s}};
        auto task = NetworkManager::shared().sendJSONRequest(QUrl(peer.url(u"/makeRes"_s)), method,
                                                             headers, Body{4.5}, resend);
        if (resend == Resend::allowed) {
            QCOMPARE(test::await(std::move(task)), "{\"ok\":true}"_ba);
        } else {
            const auto error = failure<UrlError>(std::move(task));
            QVERIFY(error);
            QCOMPARE(error->code(), UrlError::Code::networkConnectionLost);
            QVERIFY(!error->answerStatus());
        }

        const auto posts = peer.arrivals("/makeRes");
        QCOMPARE(posts.size(), arrivals);
        for (const auto &post : posts) {
            QCOMPARE(post.method, "POST"_ba);
            QCOMPARE(post.body, R"({"amount":4.5})"_ba);
            QCOMPARE(post.contentLength, QByteArray::number(post.body.size()));
        }
        // The first went out on the connection that the earlier request left open.
        QCOMPARE(posts.first().connection, 1);
        // A request after the failure goes through.
        QCOMPARE(test::await(get(peer.url(u"/config"_s), {})), "{\"ok\":true}"_ba);
    }

    // Every request that the transfer ends gives back its connection, whatever ended it. Qt keeps
    // six connections to one host: one that an ended request still held would stay taken until
    // the process ends, and after six of them no request to the host would leave again.
    void endedRequestsFreeTheirConnections_data()
    {
        QTest::addColumn<QByteArray>("answer"); // what the peer sends before it stalls
        QTest::addColumn<int>("dripMs");        // 0: nothing more
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("maxBody");
        QTest::addColumn<int>("maxErrorBody");
        QTest::addColumn<int>("expectedCode"); // -1: an answer, else a UrlError::Code
        // The answer's status; for a UrlError, the status of the answer it cut short (0: none).
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QByteArray>("expectedBody"); // of an answer, cut at its cap
        using C = UrlError::Code;
        const auto head = [](int status, const QByteArray &length) {
            return "HTTP/1.1 " + QByteArray::number(status)
                   + " Status\r\nContent-Type: application/json\r\n"
                   + (length.isEmpty() ? QByteArray() : "Content-Length: " + length + "\r\n")
                   + "\r\n";
        };
        const QByteArray longBody(20'000, 'e');

        QTest::newRow("404 stalled until the idle limit")
            << head(404, "100000") + "{\"name\":" << 0 << 200 << 5'000 << 16 << 16'384
            << int(C::timedOut) << 404 << QByteArray();
        QTest::newRow("404 with an error body over its cap, still arriving")
            << head(404, "1000000") + longBody << 0 << 5'000 << 5'000 << 16 << 16'384 << -1 << 404
            << longBody.left(16'384);
        QTest::newRow("404 of a picture, whose error body is never read")
            << head(404, "1000000") + "not here" << 0 << 5'000 << 5'000 << 16 << 0 << -1 << 404
            << QByteArray();
        QTest::newRow("503 dripping past the deadline")
            << head(503, "1000000") << 20 << 5'000 << 300 << 16 << 16'384 << int(C::timedOut) << 503
            << QByteArray();
        QTest::newRow("200 over its cap, still arriving")
            << head(200, {}) + longBody << 0 << 5'000 << 5'000 << 16 << 16'384
            << int(C::dataLengthExceedsMaximum) << 200 << QByteArray();
        QTest::newRow("200 declared over its cap")
            << head(200, "1000000") + "{" << 0 << 5'000 << 5'000 << 16 << 16'384
            << int(C::dataLengthExceedsMaximum) << 200 << QByteArray();
        QTest::newRow("200 stalled until the idle limit")
            << head(200, "10") + "{" << 0 << 200 << 5'000 << 16 << 16'384 << int(C::timedOut) << 200
            << QByteArray();
        QTest::newRow("no answer within the idle limit")
            << QByteArray() << 0 << 200 << 5'000 << 16 << 16'384 << int(C::timedOut) << 0
            << QByteArray();
    }

    void endedRequestsFreeTheirConnections()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, dripMs);
        QFETCH(int, idleMs);
        QFETCH(int, deadlineMs);
        QFETCH(int, maxBody);
        QFETCH(int, maxErrorBody);
        QFETCH(int, expectedCode);
        QFETCH(int, expectedStatus);
        QFETCH(QByteArray, expectedBody);
        test::LogCapture log;
        HoldingPeer peer(answer, std::chrono::milliseconds(dripMs));
        QNetworkAccessManager manager;
        const TransferLimits limits{std::chrono::milliseconds(idleMs),
                                    std::chrono::milliseconds(deadlineMs), maxBody, maxErrorBody};
        const QByteArray method("GET");
        const std::optional<QByteArray> noBody;

        // More than the six connections that Qt keeps to one host.
        constexpr int ended = 8;
        for (int i = 0; i < ended; ++i) {
            const QNetworkRequest request(peer.url(u"/held"_s));
            try {
                const std::optional<HttpAnswer> got =
                    test::await(transfer(&manager, request, method, noBody, limits));
                QCOMPARE(expectedCode, -1);
                QVERIFY(got);
                QCOMPARE(got->status, expectedStatus);
                QVERIFY(got->bodyCut);
                QCOMPARE(got->body, expectedBody);
            } catch (const UrlError &e) {
                QCOMPARE(int(e.code()), expectedCode);
                QCOMPARE(e.answerStatus().value_or(0), expectedStatus);
            }
        }
        const QNetworkRequest good(peer.url(u"/good"_s));
        const std::optional<HttpAnswer> answered =
            test::await(transfer(&manager, good, method, noBody, limits));
        QVERIFY(answered);
        QCOMPARE(answered->status, 200);
        QCOMPARE(answered->body, "{\"ok\":true}"_ba);
        // The client closed every connection that a held answer kept busy.
        QTRY_COMPARE(peer.holding(), 0);
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(u"QNetworkReply"_s), qPrintable(line));
    }

    // An answer without a declared length far over the cap: Qt holds no more than a slice of
    // it at a time, so memory rises by about the cap, not by what the peer sends.
    void endlessAnswerKeepsMemoryNearTheCap()
    {
        constexpr qint64 sentBytes = 300LL << 20;
        constexpr qint64 cap = NetworkManager::defaultLimits.maxBody;
        EndlessPeer peer(sentBytes);
        QNetworkAccessManager manager;
        NetworkManager::shared().setAccessManager(&manager);
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });

        // The peak since a reset where the kernel allows one, else the largest size seen.
        const bool peakReset = resetPeakMemory();
        const qint64 before = statusKb("VmRSS");
        QVERIFY(before > 0);
        qint64 largest = before;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout,
                         [&largest] { largest = std::max(largest, statusKb("VmRSS")); });
        if (!peakReset)
            sample.start(1);
        const auto error =
            failure<UrlError>(get(u"http://127.0.0.1:%1/avail"_s.arg(peer.serverPort()), {}));
        sample.stop();
        const qint64 peak = peakReset ? statusKb("VmHWM") : largest;
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::dataLengthExceedsMaximum);
        QCOMPARE(error->answerStatus().value_or(0), 200);
        const qint64 riseMb = (peak - before) >> 10;
        qInfo("resident memory rose by %lld MB; %lld MB sent of %lld MB", riseMb, peer.sent() >> 20,
              sentBytes >> 20);
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed blocks in quarantine, so resident memory tells nothing
        // there; how much the peer could send still shows that nobody read ahead of the kit.
        QVERIFY2(riseMb < (cap >> 20) + 32, qPrintable(u"rose by %1 MB"_s.arg(riseMb)));
#endif
        QVERIFY2(peer.sent() < cap + (32LL << 20),
                 qPrintable(u"the peer sent %1 MB"_s.arg(peer.sent() >> 20)));
    }

    void redirectOrigins_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("followed");
        const QString base = u"https://uat-booking.tarvo.test/car-api-app/api/v1/config"_s;
        QTest::newRow("same origin GET") << base << base + u"?x"_s << "GET"_ba << true;
        QTest::newRow("explicit default port")
            << base << u"https://uat-booking.tarvo.test:443/x"_s << "GET"_ba << true;
        QTest::newRow("https to http")
            << base << u"http://uat-booking.tarvo.test/x"_s << "GET"_ba << false;
        QTest::newRow("other port")
            << base << u"https://uat-booking.tarvo.test:8443/x"_s << "GET"_ba << false;
        QTest::newRow("other host") << base << u"https://evil.test/x"_s << "GET"_ba << false;
        QTest::newRow("same origin POST") << base << base << "POST"_ba << false;
    }

    void redirectOrigins()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, method);
        QFETCH(bool, followed);
        QCOMPARE(isFollowableRedirect(QUrl(from), QUrl(to), method), followed);
    }

    void poisonedSessionIdentifierIsNotStored()
    {
        test::IsolatedSettings settings;
        test::StandinFixture standin;
        UserDefaultsService::shared().setTarvoSessionId(u"kept"_s);
        QFile file(QStringLiteral(TARVO_TEST_DATA "/config/config.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray answer = file.readAll();
        const QByteArray id = QJsonDocument::fromJson(answer)["tarvoSessionId"].toString().toUtf8();
        QVERIFY(!id.isEmpty());
        answer.replace("\"" + id + "\"", "\"abc\\r\\nX-Injected: 1\"");
        standin.server.setNextStatus(200, answer);

        ConfigViewModel model;
        test::await(model.fetchConfigAsync());
        QCOMPARE(model.status(), u"FAILED"_s);
        QVERIFY(model.errorText().contains(u"tarvoSessionId"_s));
        QCOMPARE(UserDefaultsService::shared().tarvoSessionId(), u"kept"_s);
    }

    // The coroutine wakes with an error when the access manager goes midway, and no signal of
    // the reply reaches a request whose coroutine is gone.
    void accessManagerGoesMidway()
    {
        test::RawHttpPeer silent;
        auto redirect = silent.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        auto cleanup = qScopeGuard([] { NetworkManager::shared().setAccessManager(nullptr); });
        auto task = get(configURL(), {});
        QTimer::singleShot(100, [&redirect] { redirect.reset(); });
        const auto error = failure<UrlError>(std::move(task));
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::cancelled);
    }

    // The manager may also go after the transfer ended and before the coroutine wakes; the reply
    // it took along is not read. The transfer ends as it reads the body: one over its cap, which
    // it aborts, or an error body over its cap (any, for a picture's), which it stops reading.
    void accessManagerGoesBeforeTheTransferWakes_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("404 with an error body over its cap")
            << test::RawHttpPeer::answer(404, "not here");
        QTest::newRow("200 over its cap")
            << "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(64, 'a');
    }

    void accessManagerGoesBeforeTheTransferWakes()
    {
        QFETCH(QByteArray, response);
        test::RawHttpPeer peer(response);
        auto redirect = peer.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        TransferLimits limits = NetworkManager::defaultLimits;
        limits.maxBody = 16;
        limits.maxErrorBody = 0;
        NetworkManager::shared().setLimits(limits);
        auto cleanup = qScopeGuard([] {
            NetworkManager::shared().setAccessManager(nullptr);
            NetworkManager::shared().setLimits(NetworkManager::defaultLimits);
        });
        auto task = get(configURL(), {});
        const auto replies = redirect->findChildren<QNetworkReply *>();
        QCOMPARE(replies.size(), 1);
        // Linked after the transfer's own, this runs once the transfer has ended on the body; the
        // manager goes with the next turn of the event loop, before the transfer's own timer.
        QObject::connect(replies.first(), &QNetworkReply::readyRead, redirect.get(),
                         [&redirect] { QTimer::singleShot(0, [&redirect] { redirect.reset(); }); });
        const auto error = failure<UrlError>(std::move(task));
        QVERIFY(!redirect);
        QVERIFY(error);
        QCOMPARE(error->code(), UrlError::Code::cancelled);
    }

    void badEndpointText()
    {
        QVERIFY_THROWS_EXCEPTION(UrlError, endpointUrl(u"not a url"_s));
        try {
            endpointUrl(u"https://"_s);
            QFAIL("an address without a host is no URL");
        } catch (const UrlError &e) {
            QCOMPARE(e.code(), UrlError::Code::badURL);
        }
    }
};

QTEST_GUILESS_MAIN(TestNetworkManager)
#include "tst_networkmanager.moc"
