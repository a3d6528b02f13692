#include "Await.h"
#include "StandinFixture.h"
#include "network/ApiEnvironment.h"
#include "network/NetworkManager.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTest>

#include <cmath>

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

} // namespace

class TestNetworkManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(NetworkManager::shared().timeout(), 60s);
        test::RawHttpPeer silent; // reads the request, never answers
        auto redirect = silent.makeRedirect();
        NetworkManager::shared().setAccessManager(redirect.get());
        NetworkManager::shared().setTimeout(300ms);
        auto cleanup = qScopeGuard([] {
            NetworkManager::shared().setAccessManager(nullptr);
            NetworkManager::shared().setTimeout(NetworkManager::defaultTimeout);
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
