// Drives the stand-in through LoopbackRedirect exactly as the kit does: https addresses of the
// booking service in, loopback traffic out.

#include "EndpointSupport.h"
#include "LoopbackRedirect.h"
#include "StandinServer.h"

#include <QElapsedTimer>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <memory>

using namespace std::chrono_literals;
using tarvo::standin::Fault;
using tarvo::standin::FaultMode;
using tarvo::standin::LoopbackRedirect;
using tarvo::standin::RecordedRequest;
using tarvo::standin::SentRequest;
using tarvo::standin::StandinServer;

namespace {

// The host given to LoopbackRedirect. kApi uses its "uat-" variant, so nearly every test also
// depends on prefixed hosts being redirected.
const QString kServiceHost = QStringLiteral("booking.tarvo.test");
const QString kApi = QStringLiteral("https://uat-booking.tarvo.test/car-api-app/api/v1");

// What is left of a reply once await() has disposed of it. A status of 0 means that no HTTP status
// arrived, and finished is false when the wait ran out first.
struct Outcome
{
    bool finished = false;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentType;
    QByteArray allow;
};

// Runs the event loop until the reply finishes or the time is up, then copies what the tests look
// at. It takes ownership of the reply, so a caller must not touch the pointer afterwards.
Outcome await(QNetworkReply *rawReply, int timeoutMs = 10000)
{
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(rawReply);
    // A reply that has already finished will not emit the signal again, and waiting for it would
    // use up the whole timeout.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        finished.wait(timeoutMs);
    }
    Outcome outcome;
    outcome.finished = reply->isFinished();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    outcome.error = reply->error();
    // A reply that was aborted, as by a transfer timeout, may be closed already, and reading from
    // a closed device only produces a warning.
    if (reply->isOpen())
        outcome.body = reply->readAll();
    outcome.contentType = reply->rawHeader("Content-Type");
    outcome.allow = reply->rawHeader("Allow");
    return outcome;
}

// A null ptid leaves the header out, whereas an empty one is still sent as a header without a
// value.
QNetworkRequest serviceRequest(const QString &endpoint, const QByteArray &ptid = "ptid-7731")
{
    QNetworkRequest request(QUrl(kApi + endpoint));
    if (!ptid.isNull())
        request.setRawHeader("ptid", ptid);
    return request;
}

// Gives the value of the first header with this name in any letter case, since HTTP header names
// ignore case. A missing header gives a null array, which then fails the comparison with the
// expected value.
QByteArray header(const QList<QPair<QByteArray, QByteArray>> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Gives an empty object for broken JSON as well as for a document that is no object, so callers
// can go straight to their checks on members and fail there.
QJsonObject parseObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

// QUuid also reads the form in braces, hence the extra conditions: 32 hex digits and 4 hyphens
// make 36 characters, while the braced form has 38. The null UUID is refused too.
bool isBareUuid(const QString &text)
{
    return !text.startsWith(QLatin1Char('{')) && !QUuid::fromString(text).isNull()
           && text.size() == 36;
}

} // namespace

// Qt Test calls init() and cleanup() around every test and every data row, so each starts with a
// new server and client. Request lists are empty at that point, and delays, faults and forced
// answers do not carry over.
class TestStandinServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listensOnLoopback();
    void configAnswer();
    void configIssuesFreshSessions();
    void checkSessionHelper_data();
    void checkSessionHelper();
    void errorAnswers_data();
    void errorAnswers();
    void recordsBothSides_data();
    void recordsBothSides();
    void redirectKeepsRequestTarget_data();
    void redirectKeepsRequestTarget();
    void onlyServiceHostsAreRedirected_data();
    void onlyServiceHostsAreRedirected();
    void forcedAnswers_data();
    void forcedAnswers();
    void forcedAnswersQueueInOrder();
    void delayDoesNotBlockServer();
    void heldAnswersWaitForTheirRelease();
    void clientGivesUpWhileDelayed();
    void goingAwayWhileHoldingAnAnswer();
    void executableRunsAndKeepsIdentifiersOutOfItsOutput();
    void faultModes_data();
    void faultModes();
    void faultsStayOnTheirEndpoint();

private:
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<LoopbackRedirect> m_client;
};

// The server must be listening before the client is made, because the client is given the address
// with the port that listen() settled on.
void TestStandinServer::init()
{
    m_server = std::make_unique<StandinServer>();
    QVERIFY(m_server->listen() != 0);
    m_client = std::make_unique<LoopbackRedirect>(kServiceHost, m_server->baseUrl());
}

// The client goes first, since it points at the server's address. Some tests have already reset
// the server themselves, and resetting an empty unique_ptr does nothing.
void TestStandinServer::cleanup()
{
    m_client.reset();
    m_server.reset();
}

void TestStandinServer::listensOnLoopback()
{
    QCOMPARE(m_server->baseUrl(),
             QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port())));
    // The port is still held by m_server, so the second bind must fail, and listen() reports that
    // as 0.
    StandinServer second; // Qt reports the refused bind on its own
    QCOMPARE(second.listen(m_server->port()), quint16(0));
}

void TestStandinServer::configAnswer()
{
    QNetworkRequest request = serviceRequest(QStringLiteral("/config"));
    // Set by hand because the answer has to echo it back in "userAgent", as checked below.
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("TarvoKit/1.0 (test)"));
    const Outcome outcome = await(m_client->get(request));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.status, 200);
    QCOMPARE(outcome.contentType, QByteArray("application/json"));

    const QJsonObject config = parseObject(outcome.body);
    // The full sorted list is compared, so a member that is added fails the test just as one that
    // is missing.
    QStringList keys = config.keys();
    keys.sort();
    QCOMPARE(keys, QStringList({"countries", "countryCode", "currencies", "duration", "ipAddress",
                                "language", "name", "partnerLoyaltyPrograms", "ptid",
                                "supplierLoyaltyPrograms", "tarvoSessionId", "userAgent"}));
    QCOMPARE(config["ptid"].toString(), QStringLiteral("ptid-7731"));
    QCOMPARE(config["userAgent"].toString(), QStringLiteral("TarvoKit/1.0 (test)"));
    QCOMPARE(config["ipAddress"].toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(config["duration"].isDouble());
    // toInteger() gives 0 for a number with a fraction: 12.5 would be compared with 0 and fail,
    // while 12 equals 12. The check before it rules out a value that is no number at all.
    QCOMPARE(config["duration"].toDouble(), double(config["duration"].toInteger()));
    QVERIFY(isBareUuid(config["tarvoSessionId"].toString()));
    QVERIFY(!config["countryCode"].toString().isEmpty());
    QVERIFY(!config["name"].toString().isEmpty());

    const QJsonArray currencies = config["currencies"].toArray();
    QVERIFY(currencies.size() >= 10);
    // Collected for the check further down that each currency named by a country is also in this
    // list.
    QStringList currencyCodes;
    for (const QJsonValue &currency : currencies) {
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{3}$"))
                    .match(currency["code"].toString())
                    .hasMatch());
        QVERIFY(!currency["name"].toString().isEmpty());
        currencyCodes.append(currency["code"].toString());
    }

    const QJsonArray countries = config["countries"].toArray();
    QVERIFY(countries.size() >= 20);
    int withoutCurrency = 0;
    for (const QJsonValue &country : countries) {
        QVERIFY(!country["name"].toString().isEmpty());
        // A plus sign, a first digit other than zero and up to three more digits: "+353" fits,
        // "353" and "+0353" do not. The country's name is printed on failure, as the loop alone
        // would not tell which entry it was.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\+[1-9][0-9]{0,3}$"))
                     .match(country["dialingCode"].toString())
                     .hasMatch(),
                 qPrintable(country["name"].toString()));
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{2}$"))
                    .match(country["countryCode"].toString())
                    .hasMatch());
        // The member may be absent, and that case is counted rather than refused.
        if (!country.toObject().contains(QStringLiteral("currencyCode")))
            ++withoutCurrency;
        else // a country's currency must be one the service lists
            QVERIFY2(currencyCodes.contains(country["currencyCode"].toString()),
                     qPrintable(country["name"].toString()));
    }
    // At least one country has to lack a currency, so that clients of this answer meet the absent
    // member.
    QVERIFY(withoutCurrency > 0);

    int tiers = 0;
    // Both lists have the same shape and go through the same checks.
    for (const char *list : {"partnerLoyaltyPrograms", "supplierLoyaltyPrograms"}) {
        const QJsonArray programs = config[QLatin1StringView(list)].toArray();
        QVERIFY(!programs.isEmpty());
        for (const QJsonValue &program : programs) {
            QVERIFY(program["id"].isDouble());
            for (const QJsonValue &tier : program["loyaltyTiers"].toArray()) {
                ++tiers;
                // The pattern comes from the answer itself. It has to compile, and it has to be
                // anchored at the start so that a membership number cannot match from somewhere in
                // its middle.
                const QRegularExpression membership(tier["regex"].toString());
                QVERIFY2(membership.isValid(), qPrintable(tier["regex"].toString()));
                QVERIFY(tier["regex"].toString().startsWith(QLatin1Char('^')));
                QVERIFY(tier["id"].isDouble());
                for (const char *key : {"name", "description", "loyaltyReference"})
                    QVERIFY(!tier[QLatin1StringView(key)].toString().isEmpty());
            }
        }
    }
    // Without this the checks on tiers would pass unseen if no programme had any, because the
    // inner loop would never run.
    QVERIFY(tiers > 0);
}

// Follows sessions through their life: two requests get two different ones, both are known to the
// server that issued them, and expireSessions() makes it forget them.
void TestStandinServer::configIssuesFreshSessions()
{
    const Outcome first = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    const Outcome second = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QCOMPARE(first.status, 200);
    QCOMPARE(second.status, 200);
    const QString a = parseObject(first.body)["tarvoSessionId"].toString();
    const QString b = parseObject(second.body)["tarvoSessionId"].toString();
    QVERIFY(isBareUuid(a));
    QVERIFY(isBareUuid(b));
    QVERIFY(a != b);
    QVERIFY(m_server->isIssuedSession(a));
    QVERIFY(m_server->isIssuedSession(b));
    // A well-formed UUID is not enough; the server must have issued it.
    QVERIFY(!m_server->isIssuedSession(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Another server instance never accepts these.
    QVERIFY(!StandinServer().isIssuedSession(a));

    // After a restart none is accepted, until "/config" issues another.
    m_server->expireSessions();
    QVERIFY(!m_server->isIssuedSession(a));
    QVERIFY(!m_server->isIssuedSession(b));
    const Outcome third = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QVERIFY(m_server->isIssuedSession(parseObject(third.body)["tarvoSessionId"].toString()));
}

// A null name means that the header is not sent at all, which is a different case from the row
// that sends it with an empty value.
void TestStandinServer::checkSessionHelper_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value"); // "@issued" stands for a session from /config
    QTest::addColumn<int>("status");       // 0: the helper lets the request through

    QTest::newRow("issued") << QByteArray("tarvoSessionId") << QByteArray("@issued") << 0;
    QTest::newRow("name in other case")
        << QByteArray("TARVOSESSIONID") << QByteArray("@issued") << 0;
    QTest::newRow("missing") << QByteArray() << QByteArray() << 401;
    QTest::newRow("empty") << QByteArray("tarvoSessionId") << QByteArray("") << 401;
    QTest::newRow("never issued") << QByteArray("tarvoSessionId")
                                  << QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()
                                  << 401;
}

void TestStandinServer::checkSessionHelper()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(int, status);

    // Endpoints call the helper from their handlers; a probe route does the same here.
    QHttpServer probe;
    // Answers 204 when the helper finds no error, and otherwise passes on the helper's own status,
    // type and body. The sessions are still those of m_server, although the route belongs to
    // another server.
    probe.route(QStringLiteral("/probe"), [this](const QHttpServerRequest &request) {
        const auto error = tarvo::standin::checkSession(request, *m_server);
        if (!error)
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
        return QHttpServerResponse(error->contentType, error->body,
                                   QHttpServerResponder::StatusCode(error->status));
    });
    const quint16 port = probe.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);

    // Qt Test runs the data function before init() has made the server, so a real session can only
    // be filled in here.
    if (value == "@issued")
        value = m_server->issueSession().toLatin1();
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/probe").arg(port)));
    if (!name.isNull())
        request.setRawHeader(name, value);
    // An ordinary manager, because LoopbackRedirect turns away addresses outside the service,
    // loopback ones included.
    QNetworkAccessManager plain;
    const Outcome outcome = await(plain.get(request));
    QVERIFY(outcome.finished);
    // A 0 in the table stands for "let through", which shows as the probe's 204.
    if (status == 0) {
        QCOMPARE(outcome.status, 204);
        return;
    }
    QCOMPARE(outcome.status, status);
    QCOMPARE(parseObject(outcome.body)["name"].toString(), QStringLiteral("Unauthorized"));
}

// An empty message means that the text is not compared. The rows also fix which error wins when a
// request has more than one thing wrong with it.
void TestStandinServer::errorAnswers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("ptid"); // null: header not sent
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString config = kApi + QStringLiteral("/config");
    QTest::newRow("missing ptid") << QByteArray("GET") << config << QByteArray() << 400
                                  << "BadRequest"
                                  << "Missing header ptid";
    // A header of blanks alone counts as missing, with the same message.
    QTest::newRow("blank ptid") << QByteArray("GET") << config << QByteArray("  ") << 400
                                << "BadRequest"
                                << "Missing header ptid";
    QTest::newRow("unknown endpoint") << QByteArray("GET") << kApi + QStringLiteral("/nothing")
                                      << QByteArray("p") << 404 << "NotFound" << QString();
    // The path is judged before the header: without a ptid the answer is still 404 and not 400.
    QTest::newRow("unknown beats missing ptid")
        << QByteArray("GET") << kApi + QStringLiteral("/nothing") << QByteArray() << 404
        << "NotFound" << QString();
    QTest::newRow("below a known path") << QByteArray("GET") << config + QStringLiteral("/x")
                                        << QByteArray("p") << 404 << "NotFound" << QString();
    // The same last segment as a known endpoint, but without the API prefix in front of it.
    QTest::newRow("outside the prefix")
        << QByteArray("GET") << QStringLiteral("https://uat-booking.tarvo.test/config")
        << QByteArray("p") << 404 << "NotFound" << QString();
    QTest::newRow("wrong method") << QByteArray("DELETE") << config << QByteArray("p") << 405
                                  << "MethodNotAllowed" << QString();
}

void TestStandinServer::errorAnswers()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(QByteArray, ptid);
    QFETCH(int, status);
    QFETCH(QString, name);
    QFETCH(QString, message);

    QNetworkRequest request{QUrl(url)};
    if (!ptid.isNull())
        request.setRawHeader("ptid", ptid);
    const Outcome outcome = await(m_client->sendCustomRequest(request, method));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.contentType, QByteArray("application/json"));

    const QJsonObject error = parseObject(outcome.body);
    QStringList keys = error.keys();
    keys.sort();
    // Every error answer has exactly these four members, whatever its status.
    QCOMPARE(keys, QStringList({"message", "name", "traceId", "userMessage"}));
    QCOMPARE(error["name"].toString(), name);
    if (!message.isEmpty())
        QCOMPARE(error["message"].toString(), message);
    QCOMPARE(error["userMessage"].toString(),
             QStringLiteral("Something went wrong. Please try again."));
    QVERIFY(isBareUuid(error["traceId"].toString()));
    // A 405 has to name the methods that are allowed, and for this endpoint that is GET alone.
    if (status == 405)
        QCOMPARE(outcome.allow, QByteArray("GET"));

    // Requests that are refused are recorded too, with the status that was sent back.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().status, status);
}

void TestStandinServer::recordsBothSides_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("body"); // null: no upload device

    QTest::newRow("GET without body") << QByteArray("GET") << QByteArray();
    QTest::newRow("POST JSON") << QByteArray("POST")
                               << QByteArray(R"({"pickUp":"DUB","driverAge":30,"note":"é"})");
    // The length is needed because the text begins with a NUL, at which the array would otherwise
    // end up empty. The 6 bytes are the five written and the literal's closing NUL.
    QTest::newRow("custom verb, bytes that are not text")
        << QByteArray("PATCH") << QByteArray("\x00\xff\xfe{\x80", 6);
}

// One request is compared at three places: what the client noted before redirecting, what the
// server noted on arrival, and the line in the log file. The lists and the signals are checked
// side by side, since either may serve as the source.
void TestStandinServer::recordsBothSides()
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, body);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("requests.jsonl"));
    QVERIFY(m_server->setLogFile(logPath));

    QList<RecordedRequest> signalled;
    connect(m_server.get(), &StandinServer::requestRecorded, this,
            [&](const RecordedRequest &request) { signalled.append(request); });
    QList<SentRequest> sentSignalled;
    connect(m_client.get(), &LoopbackRedirect::requestSent, this,
            [&](const SentRequest &request) { sentSignalled.append(request); });

    // "%2B" is an encoded plus sign. Decoded too early it would become a bare "+", which many
    // readers of query strings take for a space.
    const QUrl url(kApi + QStringLiteral("/notAnEndpoint?vehicle=ECMN&rate=a%2Bb"));
    QNetworkRequest request(url);
    request.setRawHeader("ptid", "ptid-7731");
    request.setRawHeader("X-Order", "first");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("tarvoSessionId", "5f0e2c4a-0000-4000-8000-000000000001");

    QNetworkReply *reply = nullptr;
    if (verb == "GET") {
        // Goes through get() so that there is no upload device, which is what the null body in the
        // table stands for.
        reply = m_client->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        reply = m_client->sendCustomRequest(request, verb, body);
    }
    const Outcome outcome = await(reply);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.status, 404); // not an endpoint (yet): the answer does not matter here

    // What the kit asked for, as the kit asked for it.
    QCOMPARE(m_client->sent().size(), 1);
    QCOMPARE(sentSignalled.size(), 1);
    const SentRequest sent = m_client->sent().constFirst();
    QCOMPARE(sent.url, url);
    QCOMPARE(sent.method, verb);
    // A request without a body and one with an empty body have the same bytes, so the flag is
    // needed to tell them apart.
    QCOMPARE(sent.hasBody, !body.isNull());
    QCOMPARE(sent.body, body.isNull() ? QByteArray() : body);
    QByteArrayList names;
    for (const auto &[name, value] : sent.headers)
        names.append(name);
    // Only the first four names are compared, in the order in which they were set. The rows with a
    // body set Content-Type after them.
    QCOMPARE(names.mid(0, 4), QByteArrayList({"ptid", "X-Order", "Accept", "tarvoSessionId"}));

    // What arrived at the stand-in.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(signalled.size(), 1);
    const RecordedRequest received = m_server->requests().constFirst();
    QCOMPARE(received.method, verb);
    QCOMPARE(received.path, QStringLiteral("/car-api-app/api/v1/notAnEndpoint"));
    QCOMPARE(received.query.queryItemValue(QStringLiteral("vehicle")), QStringLiteral("ECMN"));
    // Asked for fully decoded, the value is "a+b"; a lost encoding would show up here.
    QCOMPARE(received.query.queryItemValue(QStringLiteral("rate"), QUrl::FullyDecoded),
             QStringLiteral("a+b"));
    QCOMPARE(received.body, body.isNull() ? QByteArray() : body);
    QCOMPARE(header(received.headers, "ptid"), QByteArray("ptid-7731"));
    QCOMPARE(header(received.headers, "X-Order"), QByteArray("first"));
    QCOMPARE(received.status, 404);
    QCOMPARE(signalled.constFirst().body, received.body);

    // The same, for a separate process reading the log.
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 2); // one line and the final newline
    const QJsonObject line = parseObject(lines.constFirst());
    QCOMPARE(line["method"].toString().toLatin1(), verb);
    QCOMPARE(line["path"].toString(), received.path);
    // The log keeps the query in its encoded form, unlike the decoded value checked above.
    QCOMPARE(line["query"].toString(), QStringLiteral("vehicle=ECMN&rate=a%2Bb"));
    QCOMPARE(line["status"].toInt(), 404);
    // The body is logged either as text or, under another name, as Base64, which can carry bytes
    // that are not valid text. Whichever is present has to give back the original bytes.
    const QByteArray loggedBody =
        line.contains(QStringLiteral("bodyBase64"))
            ? QByteArray::fromBase64(line["bodyBase64"].toString().toLatin1())
            : line["body"].toString().toUtf8();
    QCOMPARE(loggedBody, received.body);
    bool loggedPtid = false;
    // Headers are logged as a list of name and value pairs, so the one wanted has to be searched
    // for.
    for (const QJsonValue &pair : line["headers"].toArray()) {
        if (pair["name"].toString() == QLatin1StringView("ptid"))
            loggedPtid = pair["value"].toString() == QLatin1StringView("ptid-7731");
    }
    QVERIFY(loggedPtid);
}

// Each target holds something that a careless rebuild of the address would alter, though the
// result might still look equivalent.
void TestStandinServer::redirectKeepsRequestTarget_data()
{
    QTest::addColumn<QByteArray>("target"); // encoded path and query after the host

    QTest::newRow("plain") << QByteArray("/car-api-app/api/v1/avail?pickUp=DUB&age=30");
    // Both forms have to survive side by side: the bare plus must not become "%2B", nor the
    // encoded one a bare plus.
    QTest::newRow("plus and encoded plus") << QByteArray("/car-api-app/api/v1/avail?q=a+b&r=a%2Bb");
    QTest::newRow("space, slash, ampersand")
        << QByteArray("/car-api-app/api/v1/locations?term=New%20York%2FJFK&x=%26");
    QTest::newRow("non-ASCII") << QByteArray("/car-api-app/api/v1/locations?term=%C3%89ire");
    // Decoded, "%2F" would split one path segment into two.
    QTest::newRow("encoded slash in path") << QByteArray("/car-api-app/api/v1/a%2Fb?x=1");
    // "a=" has an empty value and "b" has no equals sign, a difference that is easily lost when a
    // query is taken apart and put together again.
    QTest::newRow("empty value and bare key") << QByteArray("/car-api-app/api/v1/costs?a=&b");
    QTest::newRow("repeated keys") << QByteArray("/car-api-app/api/v1/costs?e=1&e=2");
}

void TestStandinServer::redirectKeepsRequestTarget()
{
    QFETCH(QByteArray, target);

    // Strict mode refuses a malformed address instead of repairing it, so a slip in the table
    // fails at the next line.
    const QUrl original =
        QUrl::fromEncoded("https://uat-booking.tarvo.test" + target, QUrl::StrictMode);
    QVERIFY(original.isValid());
    // Leaves only the encoded path and query, the part that must be equal before and after the
    // redirect. Scheme and authority are meant to change and are compared on their own below.
    const auto targetOf = [](const QUrl &url) {
        return url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
    };
    // What goes on the wire as the request target is what the real host would have seen.
    const QUrl redirected = m_client->redirected(original);
    QCOMPARE(targetOf(redirected), targetOf(original));
    QCOMPARE(redirected.authority(), m_server->baseUrl().authority());
    QCOMPARE(redirected.scheme(), QStringLiteral("http"));

    const Outcome outcome = await(m_client->get(QNetworkRequest(original)));
    QVERIFY(outcome.finished);
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest received = m_server->requests().constFirst();
    QCOMPARE(received.path, original.path());
    QCOMPARE(received.query.toString(QUrl::FullyEncoded),
             QUrlQuery(original).toString(QUrl::FullyEncoded));
    // The client's own record keeps the address as it was asked for, not the loopback one.
    QCOMPARE(m_client->sent().constFirst().url, original);
}

// Redirected are https addresses whose host is the service's, a subdomain of it, or the same with
// a prefix that ends in a hyphen. The remaining rows come close to that rule without meeting it.
void TestStandinServer::onlyServiceHostsAreRedirected_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("redirected");

    const QString path = QStringLiteral("/car-api-app/api/v1/config");
    QTest::newRow("production host") << "https://booking.tarvo.test" + path << true;
    QTest::newRow("deployment prefix") << "https://uat-booking.tarvo.test" + path << true;
    QTest::newRow("subdomain") << "https://img.booking.tarvo.test" + path << true;
    QTest::newRow("mixed case") << "https://UAT-Booking.Tarvo.TEST" + path << true;
    // "not" runs straight into the name, with neither a dot nor a hyphen between them, so this is
    // a different host.
    QTest::newRow("look-alike") << "https://notbooking.tarvo.test" + path << false;
    // The service's name stands at the front here, but it has to be the end of the host.
    QTest::newRow("suffix continued") << "https://booking.tarvo.test.example.org" + path << false;
    QTest::newRow("other host") << "https://example.org" + path << false;
    QTest::newRow("plain http to the service") << "http://uat-booking.tarvo.test" + path << false;
    QTest::newRow("loopback itself") << "http://127.0.0.1:1" + path << false;
}

void TestStandinServer::onlyServiceHostsAreRedirected()
{
    QFETCH(QString, url);
    QFETCH(bool, redirected);

    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("ptid", "ptid-7731");
    QNetworkReply *reply = m_client->get(request);
    // Like any network failure, the outcome arrives later, never inside get().
    QVERIFY(!reply->isFinished());
    const Outcome outcome = await(reply);
    QVERIFY(outcome.finished);
    // The request is noted on the client's side whether or not it is let through, which is how a
    // test can find a call to a wrong host.
    QCOMPARE(m_client->sent().size(), 1);
    QCOMPARE(m_client->sent().constFirst().url, QUrl(url));

    if (redirected) {
        QCOMPARE(outcome.error, QNetworkReply::NoError);
        QCOMPARE(outcome.status, 200);
        QCOMPARE(m_server->requests().size(), 1);
    } else {
        // A refused address fails the way an unknown host does, with no HTTP status, and nothing
        // reaches the server.
        QCOMPARE(outcome.error, QNetworkReply::HostNotFoundError);
        QCOMPARE(outcome.status, 0);
        QVERIFY(m_server->requests().isEmpty());
    }
}

// Bodies that no endpoint would produce are included on purpose: a forced answer is passed on as
// raw bytes and need not be text or valid JSON.
void TestStandinServer::forcedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("500 with JSON") << 500 << QByteArray(R"({"name":"InternalServerError"})");
    QTest::newRow("204 empty") << 204 << QByteArray();
    QTest::newRow("404 not UTF-8") << 404 << QByteArray("\xff\xfe\xc3(", 4);
    QTest::newRow("503 empty") << 503 << QByteArray();
    QTest::newRow("200 truncated JSON") << 200 << QByteArray(R"({"countryCode":"IE",)");
}

void TestStandinServer::forcedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    m_server->setNextStatus(status, body);
    const Outcome forced = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QVERIFY(forced.finished);
    QCOMPARE(forced.status, status);
    // Compared byte for byte, so neither re-encoding nor an added error body would go unnoticed.
    QCOMPARE(forced.body, body);
    // The record shows the status that was forced, not the one the endpoint would have given.
    QCOMPARE(m_server->requests().constLast().status, status);

    // Only one answer is forced.
    const Outcome normal = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QCOMPARE(normal.status, 200);
    QVERIFY(parseObject(normal.body).contains(QStringLiteral("tarvoSessionId")));
}

// Forced answers form a queue, and each request takes one from its front. Once it is empty the
// endpoint answers for itself.
void TestStandinServer::forcedAnswersQueueInOrder()
{
    m_server->setNextStatus(502);
    m_server->setNextStatus(401, R"({"name":"Unauthorized"})");
    // Has to be announced before the call that writes the warning. The test also fails if the
    // expected message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("status 299")));
    m_server->setNextStatus(299); // no reason phrase to write: refused, not queued

    QList<int> statuses;
    for (int i = 0; i < 3; ++i)
        statuses.append(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status);
    // Two answers were queued for three requests, so the last one gets the normal 200. Had 299
    // been queued, it would stand in that place.
    QCOMPARE(statuses, QList<int>({502, 401, 200}));
}

void TestStandinServer::delayDoesNotBlockServer()
{
    // Long enough for both requests to arrive well before the first answer is due, even on a slow
    // machine.
    const auto delay = 2s;
    m_server->setDelay(delay);
    QElapsedTimer clock;
    clock.start();
    QScopedPointer<QNetworkReply> first(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QScopedPointer<QNetworkReply> second(m_client->get(serviceRequest(QStringLiteral("/config"))));

    // The two delays run side by side: the server takes the second request while it holds
    // the first one's answer back. A server that slept on its thread would take it only once
    // the first was answered.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 10000);
    QVERIFY(!first->isFinished());
    QVERIFY(!second->isFinished());

    QTRY_VERIFY_WITH_TIMEOUT(first->isFinished() && second->isFinished(), 10000);
    // The clock was started before either request was sent, so the time measured cannot be shorter
    // than the 2000 ms delay unless an answer came early.
    QVERIFY(clock.elapsed() >= std::chrono::milliseconds(delay).count());
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(parseObject(first->readAll()).contains(QStringLiteral("tarvoSessionId")));
}

void TestStandinServer::heldAnswersWaitForTheirRelease()
{
    // Unlike a delay, this has no end of its own: answers stay back until releaseAnswers() is
    // called.
    m_server->holdAnswers();
    QScopedPointer<QNetworkReply> first(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QScopedPointer<QNetworkReply> second(m_client->get(serviceRequest(QStringLiteral("/config"))));
    // Both requests have to be in the server's hands first; otherwise their being unfinished below
    // would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 10000);
    // Held for as long as the test takes, not for a time a slow machine might overrun.
    QTest::qWait(300);
    QVERIFY(!first->isFinished());
    QVERIFY(!second->isFinished());

    m_server->releaseAnswers();
    QTRY_VERIFY_WITH_TIMEOUT(first->isFinished() && second->isFinished(), 10000);
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(second->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // Released, the server holds nothing more.
    QCOMPARE(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status, 200);
}

// Covers both ways in which a delayed answer can lose its other end: first the client leaves, then
// the server does.
void TestStandinServer::clientGivesUpWhileDelayed()
{
    m_server->setDelay(800ms);
    QNetworkRequest request = serviceRequest(QStringLiteral("/config"));
    // 150 ms is well below the delay of 800 ms, so the client's limit is reached first.
    request.setTransferTimeout(150);
    const Outcome timedOut = await(m_client->get(request));
    QVERIFY(timedOut.finished);
    // Cancelled, not answered: the client gave up before the answer came.
    QCOMPARE(timedOut.error, QNetworkReply::OperationCanceledError);

    // The held-back answer meets a closed connection once its delay is over, before a timer
    // of the same delay started now; the server must shrug it off.
    QTimer later;
    later.setSingleShot(true);
    // A coarse timer may be off by 5 percent, here 40 ms, and could fire before the server's own
    // delay is over.
    later.setTimerType(Qt::PreciseTimer);
    QSignalSpy passed(&later, &QTimer::timeout);
    later.start(800ms);
    QVERIFY(passed.wait(10000));
    m_server->setDelay(0ms);
    // A normal answer shows that the server is still running after its attempt to write to the
    // closed connection.
    QCOMPARE(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status, 200);

    // Going away with an answer still held back closes the connection cleanly.
    m_server->setDelay(5s);
    QNetworkReply *orphan = m_client->get(serviceRequest(QStringLiteral("/config")));
    // The third request of this test, after the one that timed out and the one that was answered.
    // Its arrival is awaited so that the server really holds an answer when it is destroyed.
    QTRY_COMPARE(m_server->requests().size(), 3);
    m_server.reset();
    const Outcome closed = await(orphan);
    QVERIFY(closed.finished);
    // Which error it is stays open; what counts is that the reply ends and does not look like a
    // success.
    QVERIFY(closed.error != QNetworkReply::NoError);
}

// A server taken down while it holds an answer until released (as a test ends with a request
// still on its way) closes the connection and goes quietly.
void TestStandinServer::goingAwayWhileHoldingAnAnswer()
{
    m_server->holdAnswers();
    QNetworkReply *orphan = m_client->get(serviceRequest(QStringLiteral("/config")));
    // Destroyed any earlier, the server might not have received the request yet, and there would
    // be no held answer to test with.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, 10000);
    m_server.reset();
    const Outcome closed = await(orphan);
    QVERIFY(closed.finished);
    QVERIFY(closed.error != QNetworkReply::NoError);
}

// Starts the real program and checks what a caller depends on: the line with its address, a clean
// end on SIGTERM, and output free of identifiers although the request log holds them.
void TestStandinServer::executableRunsAndKeepsIdentifiersOutOfItsOutput()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("requests.jsonl"));

    QProcess process;
    process.start(
        QStringLiteral(TARVO_STANDIN_EXECUTABLE),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log"), logPath});
    QVERIFY(process.waitForStarted());
    // Waits for a complete line, which relies on main() flushing its output after printing it.
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
    const QString banner = QString::fromUtf8(process.readLine());
    // The whole line has to match, and the group captures the address to connect to. A port must
    // not begin with 0, so the requested "0" cannot be echoed in place of the port really used.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^tarvo-standin listening on (http://127\\.0\\.0\\.1:"
                                          "[1-9][0-9]*)\\n$"))
            .match(banner);
    QVERIFY2(match.hasMatch(), qPrintable(banner));

    LoopbackRedirect client(kServiceHost, QUrl(match.captured(1)));
    // A value unlikely to turn up by chance, so that finding it in the output means the header was
    // printed.
    const QByteArray ptid = "ptid-secret-5521";
    const Outcome config = await(client.get(serviceRequest(QStringLiteral("/config"), ptid)));
    QCOMPARE(config.status, 200);
    const QByteArray session = parseObject(config.body)["tarvoSessionId"].toString().toLatin1();
    QVERIFY(!session.isEmpty());
    // The session travels both in the query and in a header, because neither of them may show up
    // in the output.
    QNetworkRequest follow =
        serviceRequest("/avail?tarvoSessionId=" + QString::fromLatin1(session), ptid);
    follow.setRawHeader("tarvoSessionId", session);
    // The status does not matter here; the request only has to be handled, so that it is reported
    // and logged.
    QVERIFY(await(client.get(follow)).finished);

    process.terminate(); // SIGTERM
    QVERIFY(process.waitForFinished(10000));
    // A process killed by the signal would count as crashed. A normal exit with code 0 shows that
    // the handler led to an orderly quit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QVERIFY(process.readAllStandardOutput().isEmpty()); // the banner was the only line
    const QByteArray diagnostics = process.readAllStandardError();
    // Proves that requests are reported at all. Without it the two checks below would also pass on
    // empty output.
    QVERIFY2(diagnostics.contains("/car-api-app/api/v1/config"), diagnostics.constData());
    QVERIFY(!diagnostics.contains(ptid));
    QVERIFY(!diagnostics.contains(session));

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // One line for each of the two requests.
    QCOMPARE(logged.count('\n'), 2);
    QVERIFY(logged.contains(ptid)); // the request log is for tests and keeps everything
}

// The last column is a keyword that selects the check made on the body; an empty one means that
// the body is not looked at. transportError marks the rows in which the connection itself breaks.
void TestStandinServer::faultModes_data()
{
    QTest::addColumn<FaultMode>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("transportError");
    QTest::addColumn<QString>("body");

    QTest::newRow("slow") << FaultMode::slow << 200 << false << "config";
    QTest::newRow("4xx with JSON") << FaultMode::clientError << 400 << false << "error";
    QTest::newRow("4xx bare") << FaultMode::clientErrorBare << 400 << false << "empty";
    QTest::newRow("401 with JSON") << FaultMode::unauthorized << 401 << false << "error";
    QTest::newRow("404 with JSON") << FaultMode::notFound << 404 << false << "error";
    QTest::newRow("5xx with JSON") << FaultMode::serverError << 503 << false << "error";
    QTest::newRow("5xx bare") << FaultMode::serverErrorBare << 502 << false << "html";
    QTest::newRow("malformed JSON") << FaultMode::malformedJson << 200 << false << "malformed";
    QTest::newRow("invalid UTF-8") << FaultMode::invalidUtf8 << 200 << false << "not utf-8";
    QTest::newRow("oversize") << FaultMode::oversize << 200 << false << "padded";
    // The status line still arrives before the connection breaks, hence 200 together with an
    // error. The reset rows below break it before any status, which gives 0.
    QTest::newRow("truncated") << FaultMode::truncated << 200 << true << "";
    QTest::newRow("reset") << FaultMode::reset << 0 << true << "";
    QTest::newRow("reset after acting") << FaultMode::resetAfterActing << 0 << true << "";
}

void TestStandinServer::faultModes()
{
    QFETCH(FaultMode, mode);
    QFETCH(int, status);
    QFETCH(bool, transportError);
    QFETCH(QString, body);

    const auto delay = 600ms;
    // The same delay and size are set for every mode. The slow row depends on the 600 ms, and the
    // oversize row expects exactly 100000 bytes.
    m_server->setFault(QStringLiteral("/config"), Fault{mode, delay, 100000});
    std::unique_ptr<QNetworkReply> reply(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QTRY_VERIFY(!m_server->requests().isEmpty());
    // The request is recorded before its answer is sent, so there is a moment at which it has
    // arrived and its reply is still open.
    if (mode == FaultMode::slow)
        QVERIFY(!reply->isFinished());
    // await() becomes the owner, so the pointer has to be given up here or the reply would be
    // deleted twice.
    const Outcome outcome = await(reply.release());
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.status, status);
    if (transportError) {
        // How a broken connection is reported depends on the moment at which the client notices
        // it, so several errors are accepted.
        QVERIFY2(outcome.error == QNetworkReply::RemoteHostClosedError
                     || outcome.error == QNetworkReply::ConnectionRefusedError
                     || outcome.error == QNetworkReply::UnknownNetworkError,
                 QByteArray::number(int(outcome.error)).constData());
    }

    QJsonParseError parse;
    // Parsed here rather than by parseObject(), which hides the kind of error that two of the
    // branches need.
    const QJsonDocument document = QJsonDocument::fromJson(outcome.body, &parse);
    if (body == u"config") {
        QVERIFY(parseObject(outcome.body).contains(QStringLiteral("tarvoSessionId")));
    } else if (body == u"error") {
        const QJsonObject error = parseObject(outcome.body);
        QVERIFY(!error.value(QStringLiteral("name")).toString().isEmpty());
        QVERIFY(!error.value(QStringLiteral("userMessage")).toString().isEmpty());
        QCOMPARE(outcome.contentType, "application/json");
    } else if (body == u"empty") {
        QVERIFY(outcome.body.isEmpty());
    } else if (body == u"html") {
        QVERIFY(outcome.body.startsWith("<html>"));
        QCOMPARE(outcome.contentType, "text/html");
    } else if (body == u"malformed") {
        QVERIFY(!outcome.body.isEmpty());
        QVERIFY(parse.error != QJsonParseError::NoError);
    } else if (body == u"not utf-8") {
        // The parser has to stumble over the encoding itself and not over some break in the JSON
        // structure.
        QCOMPARE(parse.error, QJsonParseError::IllegalUTF8String);
        // The rest of the answer is the normal one.
        QVERIFY(outcome.body.contains("tarvoSessionId"));
    } else if (body == u"padded") {
        // Padded to exactly the size asked for, and still valid JSON with its usual members, so
        // only a client's size limit could object to it.
        QCOMPARE(outcome.body.size(), 100000);
        QVERIFY(document.object().contains(QStringLiteral("tarvoSessionId")));
    }
    Q_UNUSED(document);

    // A fault stays until it is cleared.
    m_server->setFault(QStringLiteral("/config"), FaultMode::none);
    const Outcome normal = await(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QCOMPARE(normal.status, 200);
    QVERIFY(parseObject(normal.body).contains(QStringLiteral("tarvoSessionId")));
}

// A fault belongs to one endpoint and leaves the others alone. The second half fixes the order of
// precedence: forced answer, then fault, then the normal answer.
void TestStandinServer::faultsStayOnTheirEndpoint()
{
    // No answer: the connection stays open while other endpoints answer as usual.
    m_server->setFault(QStringLiteral("/config"), FaultMode::noAnswer);
    QScopedPointer<QNetworkReply> waiting(m_client->get(serviceRequest(QStringLiteral("/config"))));
    QTRY_COMPARE(m_server->requests().size(), 1);
    // The request is recorded although nothing was sent back, and the status 0 says so.
    QCOMPARE(m_server->requests().constFirst().status, 0);
    const Outcome other =
        await(m_client->get(serviceRequest(QStringLiteral("/locations?searchTerm=Dub"))));
    // Any status will do, as this request carries no session; what matters is that it was answered
    // at all while the other one waits.
    QVERIFY(other.status != 0);
    QVERIFY(!waiting->isFinished());
    QCOMPARE(m_server->fault(QStringLiteral("/config")).mode, FaultMode::noAnswer);
    QCOMPARE(m_server->fault(QStringLiteral("/locations")).mode, FaultMode::none);
    // The client giving up lets the held connection go.
    waiting->abort();
    QVERIFY(waiting->isFinished());

    // A forced answer goes first, then the fault applies again.
    m_server->clearFaults();
    m_server->setFault(QStringLiteral("/config"), FaultMode::clientErrorBare);
    // Set after the fault and still used first: the requests below get 500 from the queue, then
    // 400 from the fault, and 200 once the faults are cleared.
    m_server->setNextStatus(500);
    QCOMPARE(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status, 500);
    QCOMPARE(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status, 400);
    m_server->clearFaults();
    QCOMPARE(await(m_client->get(serviceRequest(QStringLiteral("/config")))).status, 200);
}

// Creates a QCoreApplication, which provides the event loop the network classes need without
// requiring a display. The moc file is included because the class with Q_OBJECT is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestStandinServer)
#include "tst_standinserver.moc"
