/*
 * Drives the location and availability searches of SearchServices against a local HTTP server and
 * checks requests, decoded answers and errors. A call goes through the shared NetworkManager to a
 * redirect, which records the address the service used and passes the request on to the server,
 * which records what arrived. init() renews the server and its session before each row. Tests that
 * put another access manager into the shared NetworkManager hand the fixture's one back
 * afterwards. The error mappings are tested both directly, on built exceptions, and through real
 * calls.
 */
#include "Await.h"
#include "StandinFixture.h"

#include "Catalogue.h"
#include "models/availability/SearchServices.h"
#include "models/availability/Vehicle.h"
#include "network/ApiEnvironment.h"
#include "network/BackgroundDecode.h"
#include "network/Json.h"
#include "network/NetworkError.h"
#include "network/NetworkManager.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Sent as the "ptid" header of each search. The server answers 400 when it is empty, so ordinary
// calls need some text here.
const QString kPtid = u"host-app-7"_s;

// A valid search that lasts three days, 1 to 4 June. Callers vary one value at a time, so a
// difference between two answers can be put down to that value.
AvailParamsRequest dublinSearch(const QString &currency = u"EUR"_s)
{
    return {u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s, u"2024-06-04T10:00:00.001Z"_s, 30,
            currency, u"IE"_s};
}

// Header names ignore case in HTTP, so they are lowered here and callers must look for a
// lower-case name.
QStringList headerNames(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QStringList names;
    for (const auto &[name, value] : headers)
        names.append(QString::fromLatin1(name).toLower());
    return names;
}

// Returns the first match. A missing header and an empty one both give an empty array, so only a
// comparison with a non-empty value proves that the header was there.
QByteArray header(const QList<QPair<QByteArray, QByteArray>> &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Runs `task` and returns what it threw, or nothing.
template<typename T>
std::exception_ptr failureOf(QCoro::Task<T> task)
{
    // The task has to be awaited inside the try, as that is where its exception comes out. The
    // result, if any, is dropped, and a null pointer means the task succeeded.
    try {
        test::await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

} // namespace

class TestSearchServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void locationsQueryItems_data();
    void locationsQueryItems();
    void locationsTextIsFullyEncoded();
    void locationsRequestShape();
    void locationsAnswer();
    void availRequestShape();
    void availAnswerFromCatalogue();
    void availErrorMapping_data();
    void availErrorMapping();
    void locationsErrorMapping_data();
    void locationsErrorMapping();
    void serverErrorsPassThroughBoth();
    void undecodableAnswersPassUnchanged();
    void transportFailurePassesUnchanged();
    void nonUtf8ErrorBodyIsUnknownError();
    void standinRefusesBadRequests_data();
    void standinRefusesBadRequests();
    void imagesPointAtTheServiceHost();
    void largeAnswerLeavesEventLoopTurning();

private:
    // Holds the server and the redirect that leads to it. Tests read the redirect for what the
    // service addressed and the server for what it received.
    std::unique_ptr<test::StandinFixture> m_standin;
    // Belongs to the server now in m_standin. A session the server did not issue is refused with
    // 401, so this has to be renewed together with the fixture.
    QString m_session;
};

void TestSearchServices::init()
{
    // Without this, the assignment below would build the new fixture while the old one still
    // lived, and the old one's destructor would run last, after the new one had been set up.
    m_standin.reset();
    m_standin = std::make_unique<test::StandinFixture>();
    m_session = m_standin->server.issueSession();
}

// The two optional arguments treat empty text differently: an empty code is left out like a
// missing one, while an empty filter is sent as "locationTypeFilter=". The search text is always
// sent, even when empty.
void TestSearchServices::locationsQueryItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("filter");
    QTest::addColumn<QStringList>("items");
    const std::optional<QString> none;
    QTest::newRow("text only") << u"dub"_s << none << none << QStringList{u"searchString=dub"_s};
    QTest::newRow("empty text") << u""_s << none << none << QStringList{u"searchString="_s};
    QTest::newRow("empty code left out")
        << u"dub"_s << std::optional(u""_s) << none << QStringList{u"searchString=dub"_s};
    QTest::newRow("empty filter sent")
        << u"dub"_s << none << std::optional(u""_s)
        << QStringList{u"searchString=dub"_s, u"locationTypeFilter="_s};
    QTest::newRow("all three in order")
        << u"dub"_s << std::optional(u"DUB"_s) << std::optional(u"airport"_s)
        << QStringList{u"searchString=dub"_s, u"searchCode=DUB"_s, u"locationTypeFilter=airport"_s};
}

void TestSearchServices::locationsQueryItems()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, filter);
    QFETCH(QStringList, items);
    test::await(SearchServices::shared().searchLocations(text, m_session, kPtid, code, filter));
    const auto requests = m_standin->server.requests();
    QCOMPARE(requests.size(), 1);
    QStringList received;
    // Items are joined in the order they arrived, so the comparison checks the order as well as
    // names and values.
    for (const auto &[key, value] : requests.first().query.queryItems(QUrl::FullyDecoded))
        received.append(key + u'=' + value);
    QCOMPARE(received, items);
}

void TestSearchServices::locationsTextIsFullyEncoded()
{
    // Holds characters with a meaning of their own in a URL: "&" and "=" would split the query,
    // "#" would cut it off and "%" would start an escape. The accented and Japanese letters need
    // encoding as UTF-8.
    const QString typed = u"a&b=c#d%e+f g/h?i Zürich 東京 ñ"_s;
    test::await(SearchServices::shared().searchLocations(typed, m_session, kPtid));
    const auto requests = m_standin->server.requests();
    QCOMPARE(requests.size(), 1);
    const QUrlQuery query = requests.first().query;
    // A single item shows that the "&" in the text did not begin a second one.
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItemValue(u"searchString"_s, QUrl::FullyDecoded), typed);
    // "+" must not reach a server as a space.
    const QByteArray wire = m_standin->redirect->sent().first().url.toEncoded();
    QVERIFY2(wire.contains("%2B") && !wire.contains('+'), wire.constData());
}

void TestSearchServices::locationsRequestShape()
{
    test::await(SearchServices::shared().searchLocations(u"dub"_s, m_session, kPtid));
    // The redirect's record is read for the public address, since the request reaches the server
    // under a local one. Method, headers and body are read on the server's side.
    const auto sent = m_standin->redirect->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().url.toString(QUrl::RemoveQuery),
             u"https://uat-booking.tarvo.test/car-api-app/api/v1/locations"_s);
    const auto received = m_standin->server.requests().first();
    QCOMPARE(received.method, QByteArray("GET"));
    QVERIFY(received.body.isEmpty());
    QVERIFY(!sent.first().hasBody);
    QCOMPARE(header(received.headers, "ptid"), kPtid.toUtf8());
    QCOMPARE(header(received.headers, "tarvoSessionId"), m_session.toUtf8());
    // A GET without a body has no content to describe, so the header must be absent, not just
    // empty.
    QVERIFY(!headerNames(received.headers).contains(u"content-type"_s));
}

void TestSearchServices::locationsAnswer()
{
    // One word matches two places, and their order counts: the airport comes first, then the
    // railway station.
    const QList<Location> found =
        test::await(SearchServices::shared().searchLocations(u"zurich"_s, m_session, kPtid));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.first().iataCode, u"ZRH"_s);
    QCOMPARE(found.first().kind(), LocationTypes::airport);
    QCOMPARE(found.at(1).kind(), LocationTypes::railway);

    // The code is skipped with std::nullopt to reach the filter. The filter alone narrows "Dublin"
    // to a single station.
    const QList<Location> stations = test::await(SearchServices::shared().searchLocations(
        u"Dublin"_s, m_session, kPtid, std::nullopt, u"railway"_s));
    QCOMPARE(stations.size(), 1);
    QCOMPARE(stations.first().name, u"Dublin Heuston Station"_s);

    // No match is an empty list and not an error.
    QVERIFY(test::await(SearchServices::shared().searchLocations(u"xyzzy"_s, m_session, kPtid))
                .isEmpty());
}

void TestSearchServices::availRequestShape()
{
    test::await(SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid));
    const auto sent = m_standin->redirect->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().url.toString(),
             u"https://uat-booking.tarvo.test/car-api-app/api/v1/avail"_s);
    const auto received = m_standin->server.requests().first();
    QCOMPARE(received.method, QByteArray("POST"));
    QCOMPARE(header(received.headers, "ptid"), kPtid.toUtf8());
    QCOMPARE(header(received.headers, "tarvoSessionId"), m_session.toUtf8());
    QCOMPARE(header(received.headers, "Content-Type"), QByteArray("application/json"));
    const QJsonObject body = QJsonDocument::fromJson(received.body).object();
    QCOMPARE(body.keys(), QStringList{u"availParams"_s});
    // Compares the received object with what toJson() gives for the same search, so nothing may be
    // added, lost or changed on the way.
    QCOMPARE(body.value(u"availParams"_s).toObject(), dublinSearch().toJson());
    QCOMPARE(received.status, 200);
}

void TestSearchServices::availAnswerFromCatalogue()
{
    const AvailResponse answer =
        test::await(SearchServices::shared().searchAvail(dublinSearch(u"GBP"_s), m_session, kPtid));
    QCOMPARE(answer.selection.days, 3);
    QCOMPARE(answer.selection.currencyCode, u"GBP"_s);
    QCOMPARE(answer.selection.currencySymbol, u"£"_s);
    QVERIFY(!answer.selection.referenceAvail.isEmpty());
    QCOMPARE(answer.vehicles->size(), 40);
    QCOMPARE(answer.sorting->size(), 3);
    // Sets keep distinct values only, so their sizes tell how varied the 40 offers are: exactly 8
    // suppliers, and at least 3 fuel types and 3 seat counts.
    QSet<QString> suppliers, fuels, seats;
    for (const VehicleResponse &offer : *answer.vehicles) {
        suppliers.insert(*offer.vendorName);
        fuels.insert(*offer.fuelType);
        seats.insert(*offer.passengerQuantity);
        const Price price = *offer.firstPrice();
        QCOMPARE(price.cost.currency, u"GBP"_s);
        QVERIFY(price.cost.amount > 0);
        // The reference names the offer it came with.
        const auto named = standin::catalogue::offerForReference(*price.reference, u"https://h"_s);
        QVERIFY(named);
        // Looking the reference up must lead back to the same id. A reference shared by two offers
        // would fail here for one of them.
        QCOMPARE(named->value(u"id"_s).toString(), *offer.id);
        QVERIFY(Vehicle(offer).pictureUrl().isValid());
    }
    QCOMPARE(suppliers.size(), 8);
    QVERIFY(fuels.size() >= 3);
    QVERIFY(seats.size() >= 3);

    // Prices follow the length of the rental and the currency.
    AvailParamsRequest week = dublinSearch();
    week.dropoffDateTime = u"2024-06-08T10:00:00.001Z"_s;
    // This search differs from the euro one below only in its drop-off, 8 June instead of 4 June,
    // so seven days must cost more than three. The euro search differs from the first one only in
    // currency.
    const AvailResponse longer =
        test::await(SearchServices::shared().searchAvail(week, m_session, kPtid));
    const AvailResponse euros =
        test::await(SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid));
    QCOMPARE(longer.selection.days, 7);
    QVERIFY(longer.vehicles->first().firstPrice()->cost.amount
            > euros.vehicles->first().firstPrice()->cost.amount);
    QVERIFY(euros.vehicles->first().firstPrice()->cost.amount
            != answer.vehicles->first().firstPrice()->cost.amount);
}

// Each row pairs the kind caught with the kind passed on. Server errors and missing fields keep
// their kind, a decoding error stays one but gains a level, and the remaining three kinds all end
// as unknownError.
void TestSearchServices::availErrorMapping_data()
{
    QTest::addColumn<int>("caught");
    QTest::addColumn<int>("thrown");
    using K = NetworkError::Kind;
    QTest::newRow("serverError") << int(K::serverError) << int(K::serverError);
    QTest::newRow("missingRequiredField")
        << int(K::missingRequiredField) << int(K::missingRequiredField);
    QTest::newRow("decodingError") << int(K::decodingError) << int(K::decodingError);
    QTest::newRow("urlError") << int(K::urlError) << int(K::unknownError);
    QTest::newRow("unknownError") << int(K::unknownError) << int(K::unknownError);
    QTest::newRow("invalidResponse") << int(K::invalidResponse) << int(K::unknownError);
}

namespace {
// Builds an error with known contents for each kind. The 503, "busy" and "selection" are looked
// for again after the mapping, so a change here needs the same change in availErrorMapping().
NetworkError errorOfKind(NetworkError::Kind kind)
{
    using K = NetworkError::Kind;
    switch (kind) {
    case K::urlError:
        return NetworkError::fromUrlError(UrlError(UrlError::Code::timedOut));
    case K::serverError:
        return NetworkError::serverError(503, u"busy"_s);
    case K::decodingError:
        // An EncodeError serves as the innermost cause because its type can be recognised after
        // any number of wrappings.
        return NetworkError::decodingError(
            std::make_exception_ptr(json::EncodeError(u"amount"_s, u"not finite"_s)));
    case K::missingRequiredField:
        return NetworkError::missingRequiredField(u"selection"_s);
    case K::unknownError:
        return NetworkError::unknownError();
    case K::invalidResponse:
        return NetworkError::invalidResponse();
    }
    // Reached only by a value outside the kinds listed above, for which the switch returns
    // nothing.
    return NetworkError::unknownError();
}

// Turns a stored exception back into a NetworkError whose fields can be read. The pointer must not
// be null, and an exception of another type is not caught here but goes on to the caller.
NetworkError rethrown(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError &networkError) {
        return networkError;
    }
}
} // namespace

void TestSearchServices::availErrorMapping()
{
    QFETCH(int, caught);
    QFETCH(int, thrown);
    const NetworkError original = errorOfKind(NetworkError::Kind(caught));
    // Calls the mapping directly, without a network, so kinds that are hard to provoke with a real
    // answer are covered too.
    const NetworkError mapped =
        rethrown(SearchServices::availFailure(std::make_exception_ptr(original)));
    QCOMPARE(int(mapped.kind()), thrown);
    // The kind alone is not enough: status and text have to survive the mapping as well.
    if (mapped.kind() == NetworkError::Kind::serverError) {
        QCOMPARE(mapped.statusCode(), 503);
        QCOMPARE(mapped.text(), u"busy"_s);
    }
    if (mapped.kind() == NetworkError::Kind::missingRequiredField)
        QCOMPARE(mapped.text(), u"selection"_s);
    // The chain is decodingError, decodingError, EncodeError. Each cause() is rethrown to get one
    // level further down.
    if (mapped.kind() == NetworkError::Kind::decodingError) {
        // One more level: the inner error is the caught decodingError itself.
        const NetworkError inner = rethrown(mapped.cause());
        QCOMPARE(inner.kind(), NetworkError::Kind::decodingError);
        QVERIFY_THROWS_EXCEPTION(json::EncodeError, std::rethrow_exception(inner.cause()));
    }
}

void TestSearchServices::locationsErrorMapping_data()
{
    // The same kinds are caught, but the "thrown" column holds the availability results, so the
    // location test reads only "caught" and states its own expectations.
    availErrorMapping_data();
}

void TestSearchServices::locationsErrorMapping()
{
    QFETCH(int, caught);
    const NetworkError original = errorOfKind(NetworkError::Kind(caught));
    const std::exception_ptr thrown =
        SearchServices::locationsFailure(std::make_exception_ptr(original));
    const NetworkError mapped = rethrown(thrown);
    // The one kind that changes for locations: a missing field becomes invalidResponse, where the
    // availability mapping keeps it.
    if (original.kind() == NetworkError::Kind::missingRequiredField) {
        QCOMPARE(mapped.kind(), NetworkError::Kind::invalidResponse);
    } else {
        QCOMPARE(mapped.kind(), original.kind());
        // Not wrapped: the inner error is still the encoder's.
        if (original.kind() == NetworkError::Kind::decodingError)
            QVERIFY_THROWS_EXCEPTION(json::EncodeError, std::rethrow_exception(mapped.cause()));
    }
    // Errors that are no NetworkError pass both mappings untouched.
    const auto other = std::make_exception_ptr(UrlError(UrlError::Code::badURL));
    // Two exception pointers are equal only if they refer to the same exception object, so a copy
    // or a wrapper would fail here.
    QCOMPARE(SearchServices::locationsFailure(other), other);
    QCOMPARE(SearchServices::availFailure(other), other);
}

void TestSearchServices::serverErrorsPassThroughBoth()
{
    // One prepared answer for each of the two calls in the loop. The calls after the loop find
    // none left and get the server's own reply.
    m_standin->server.setNextStatus(404, "no such place", "text/plain");
    m_standin->server.setNextStatus(404, "no such place", "text/plain");
    for (int call = 0; call < 2; ++call) {
        // Only the chosen branch starts a task, so each round sends one request and uses up one
        // prepared answer.
        const auto failure =
            call == 0
                ? failureOf(SearchServices::shared().searchLocations(u"dub"_s, m_session, kPtid))
                : failureOf(SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid));
        const NetworkError error = rethrown(failure);
        QCOMPARE(error.kind(), NetworkError::Kind::serverError);
        QCOMPARE(error.statusCode(), 404);
        QCOMPARE(error.text(), u"no such place"_s);
    }
    // The stand-in's own refusals arrive the same way.
    const NetworkError unauthorised = rethrown(
        failureOf(SearchServices::shared().searchAvail(dublinSearch(), u"stale"_s, kPtid)));
    QCOMPARE(unauthorised.statusCode(), 401);
    const NetworkError noPtid =
        rethrown(failureOf(SearchServices::shared().searchLocations(u"dub"_s, m_session, u""_s)));
    QCOMPARE(noPtid.statusCode(), 400);
}

void TestSearchServices::undecodableAnswersPassUnchanged()
{
    // The status is 200, so these failures come from decoding alone. An object where a list is
    // expected, a selection without its fields and text that is no JSON must each surface as a
    // DecodeError, not as a NetworkError.
    m_standin->server.setNextStatus(200, "{}");
    QVERIFY_THROWS_EXCEPTION(
        json::DecodeError,
        test::await(SearchServices::shared().searchLocations(u"dub"_s, m_session, kPtid)));
    m_standin->server.setNextStatus(200, R"({"selection":{}})");
    QVERIFY_THROWS_EXCEPTION(json::DecodeError, test::await(SearchServices::shared().searchAvail(
                                                    dublinSearch(), m_session, kPtid)));
    m_standin->server.setNextStatus(200, "not json");
    QVERIFY_THROWS_EXCEPTION(json::DecodeError, test::await(SearchServices::shared().searchAvail(
                                                    dublinSearch(), m_session, kPtid)));
}

void TestSearchServices::transportFailurePassesUnchanged()
{
    // A port that was free a moment ago: the connection is refused.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. It must be read before close(), because a server
    // that is not listening reports port 0.
    probe.listen(QHostAddress::LocalHost, 0);
    QUrl target(u"http://127.0.0.1"_s);
    target.setPort(probe.serverPort());
    probe.close();
    standin::LoopbackRedirect refused(serviceHost(), target);
    NetworkManager::shared().setAccessManager(&refused);
    // The exception is a bare UrlError. Only a NetworkError of kind urlError would be turned into
    // unknownError by the availability mapping; this one passes as it is.
    QVERIFY_THROWS_EXCEPTION(UrlError, test::await(SearchServices::shared().searchLocations(
                                           u"dub"_s, m_session, kPtid)));
    QVERIFY_THROWS_EXCEPTION(UrlError, test::await(SearchServices::shared().searchAvail(
                                           dublinSearch(), m_session, kPtid)));
    NetworkManager::shared().setAccessManager(m_standin->redirect.get());
}

void TestSearchServices::nonUtf8ErrorBodyIsUnknownError()
{
    // These three bytes are not valid UTF-8, so the body cannot become the text of a server error.
    // Both searches then report unknownError in spite of the status 500.
    test::RawHttpPeer peer(test::RawHttpPeer::answer(500, "\xff\xfe\xfd"));
    auto redirect = peer.makeRedirect();
    NetworkManager::shared().setAccessManager(redirect.get());
    const NetworkError fromLocations =
        rethrown(failureOf(SearchServices::shared().searchLocations(u"dub"_s, m_session, kPtid)));
    const NetworkError fromAvail =
        rethrown(failureOf(SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid)));
    // Put back before the comparisons, since a failing QCOMPARE returns at once and would skip it,
    // leaving the shared manager with a redirect that is about to be destroyed.
    NetworkManager::shared().setAccessManager(m_standin->redirect.get());
    QCOMPARE(fromLocations.kind(), NetworkError::Kind::unknownError);
    QCOMPARE(fromAvail.kind(), NetworkError::Kind::unknownError);
}

// Each of the last three rows is a complete request with one thing wrong: the age as text, a place
// the server does not know, or a pick-up on 5 June with a return on 4 June.
void TestSearchServices::standinRefusesBadRequests_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("not JSON") << QByteArray("{") << 400;
    QTest::newRow("no availParams") << QByteArray(R"({"params":{}})") << 400;
    QTest::newRow("age as text") << QByteArray(
        R"({"availParams":{"pickupLocation":"DUB","dropoffLocation":"DUB",)"
        R"("pickupDateTime":"2024-06-01T10:00:00.001Z","dropoffDateTime":)"
        R"("2024-06-04T10:00:00.001Z","driverAge":"30","currencyCode":"EUR",)"
        R"("residency":"IE"}})") << 400;
    QTest::newRow("unknown place")
        << QByteArray(R"({"availParams":{"pickupLocation":"XXX","dropoffLocation":"DUB",)"
                      R"("pickupDateTime":"2024-06-01T10:00:00.001Z","dropoffDateTime":)"
                      R"("2024-06-04T10:00:00.001Z","driverAge":30,"currencyCode":"EUR",)"
                      R"("residency":"IE"}})")
        << 400;
    QTest::newRow("return before pick-up")
        << QByteArray(R"({"availParams":{"pickupLocation":"DUB","dropoffLocation":"DUB",)"
                      R"("pickupDateTime":"2024-06-05T10:00:00.001Z","dropoffDateTime":)"
                      R"("2024-06-04T10:00:00.001Z","driverAge":30,"currencyCode":"EUR",)"
                      R"("residency":"IE"}})")
        << 400;
}

void TestSearchServices::standinRefusesBadRequests()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // Posts raw bytes straight to the server, because SearchServices takes typed parameters and
    // could not send most of these bodies.
    QNetworkRequest request(
        QUrl(m_standin->server.baseUrl().toString() + u"/car-api-app/api/v1/avail"_s));
    // Both identifiers are valid, so a refusal can only be about the body.
    request.setRawHeader("ptid", kPtid.toUtf8());
    request.setRawHeader("tarvoSessionId", m_session.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkAccessManager manager;
    // Declared after the manager so that it is destroyed first. The manager is the reply's parent
    // and would otherwise delete it before the unique_ptr does.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    // The reply finishes from the event loop, which does not run before wait(), so connecting the
    // spy after post() misses nothing.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QJsonObject error = QJsonDocument::fromJson(reply->readAll()).object();
    QVERIFY(!error.value(u"message"_s).toString().isEmpty());
}

void TestSearchServices::imagesPointAtTheServiceHost()
{
    const AvailResponse answer =
        test::await(SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid));
    const Vehicle car(answer.vehicles->first());
    const QString base = u"https://uat-booking.tarvo.test/car-api-app/api/v1/images/"_s;
    QVERIFY2(car.pictureUrl().toString().startsWith(base), qPrintable(car.pictureURL.value()));
    QVERIFY(car.vendorImageUrl().toString().startsWith(base));

    // Fetched through the redirect as a screen would, without any identifiers.
    for (const QUrl &url : {car.pictureUrl(), car.vendorImageUrl()}) {
        std::unique_ptr<QNetworkReply> reply(m_standin->redirect->get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/svg+xml"_s);
        QVERIFY(reply->readAll().startsWith("<svg"));
    }
}

void TestSearchServices::largeAnswerLeavesEventLoopTurning()
{
    // Affects only the answer served at the end of the test. The decode in between works on an
    // answer built directly from the catalogue.
    m_standin->server.setOfferCount(2000);
    // Atomic because the timer raises it on the GUI thread while the decode reads it from another
    // one.
    std::atomic<int> ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });

    const QJsonObject bulky = standin::catalogue::availAnswer(
        {u"DUB"_s, u"DUB"_s, u"2024-06-01T10:00:00.001Z"_s, u"2024-06-04T10:00:00.001Z"_s}, 2000,
        u"https://uat-booking.tarvo.test/car-api-app/api/v1"_s);
    const QByteArray bytes = QJsonDocument(bulky).toJson(QJsonDocument::Compact);
    // Makes sure the load is still a large one: if offers shrank, the test could pass without
    // showing anything.
    QVERIFY(bytes.size() > 2'000'000);

    ticker.start();
    std::atomic<bool> turnedMeanwhile = false;
    auto decode = [&ticks, &turnedMeanwhile](QByteArrayView data) {
        const AvailResponse decoded = json::decode<AvailResponse>(data);
        // Before the decode lets go, the GUI thread's loop turns: its ticks go on. Decoding on
        // that thread, they would stand still until the end.
        const int before = ticks;
        // Ends the wait if the ticks stand still. The decode then returns with turnedMeanwhile
        // false and the test fails instead of hanging.
        QDeadlineTimer deadline(std::chrono::seconds(20));
        // Three ticks at 5 ms take about 15 ms when the loop is free, far below the limit of 20
        // seconds.
        while (ticks < before + 3 && !deadline.hasExpired())
            QThread::msleep(1);
        turnedMeanwhile = ticks >= before + 3;
        return decoded;
    };
    // Two megabytes built, sent and decoded twice: under a sanitizer on a loaded machine that
    // takes minutes, not the seconds a quick request is allowed before it counts as hung.
    constexpr auto heavyWork = std::chrono::minutes(2);
    const AvailResponse decoded = test::await(decodeInBackground(bytes, decode), heavyWork);
    QCOMPARE(decoded.vehicles->size(), 2000);
    QVERIFY(turnedMeanwhile);

    // And end to end through the service.
    ticks = 0;
    // The counter was set back to zero just before, so ticks from the first decode cannot satisfy
    // the check at the end. This call has no artificial wait, hence a single tick is enough.
    const AvailResponse served = test::await(
        SearchServices::shared().searchAvail(dublinSearch(), m_session, kPtid), heavyWork);
    QCOMPARE(served.vehicles->size(), 2000);
    QVERIFY(ticks > 0);
}

QTEST_MAIN(TestSearchServices)
#include "tst_searchservices.moc"
