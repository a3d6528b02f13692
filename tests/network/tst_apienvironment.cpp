/*
 * Checks the service addresses built for each environment, the environment a default build picks,
 * and the endpoint addresses that extend one shared base. It needs no window, so it runs without a
 * GUI application.
 */
#include "network/ApiEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvo;

class TestApiEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void baseAddressPerEnvironment_data()
    {
        QTest::addColumn<APIEnvironment>("environment");
        QTest::addColumn<QString>("expected");
        // Production is the one row whose host stands bare; the others put their name and a hyphen
        // before it, as in uat-example.test.
        QTest::newRow("production")
            << APIEnvironment::production << u"https://example.test/car-api-app/api/v1"_s;
        QTest::newRow("preProd") << APIEnvironment::preProd
                                 << u"https://preProd-example.test/car-api-app/api/v1"_s;
        QTest::newRow("uat") << APIEnvironment::uat
                             << u"https://uat-example.test/car-api-app/api/v1"_s;
        QTest::newRow("dev") << APIEnvironment::dev
                             << u"https://dev-example.test/car-api-app/api/v1"_s;
    }

    void baseAddressPerEnvironment()
    {
        QFETCH(APIEnvironment, environment);
        QFETCH(QString, expected);
        // The host is passed in, so the expected texts don't depend on what serviceHost() returns.
        QCOMPARE(baseURL(environment, u"example.test"_s), expected);
    }

    void defaultBuildTalksToUat()
    {
        QCOMPARE(currentAPIEnvironment(), APIEnvironment::uat);
        // Spelled out rather than built with baseURL(), so a wrong prefix or path there can't
        // cancel itself out.
        QCOMPARE(configURL(), u"https://uat-"_s + serviceHost() + u"/car-api-app/api/v1/config"_s);
    }

    void endpointsShareTheBaseAndAreBuiltOnce()
    {
        const QString base = baseURL();
        // Holds addresses, not copies, so identity can be compared later; positions 0 and 5 must
        // stay config and makeRes.
        const QList<std::pair<const QString *, QString>> endpoints{
            {&configURL(), u"/config"_s}, {&locationsURL(), u"/locations"_s},
            {&availURL(), u"/avail"_s},   {&costsURL(), u"/costs"_s},
            {&preResURL(), u"/preRes"_s}, {&makeResURL(), u"/makeRes"_s},
        };
        for (const auto &[address, path] : endpoints)
            QCOMPARE(*address, base + path);
        // Each read hands out the same text that the first read built.
        QCOMPARE(&configURL(), endpoints[0].first);
        QCOMPARE(&makeResURL(), endpoints[5].first);
    }
};

QTEST_GUILESS_MAIN(TestApiEnvironment)
#include "tst_apienvironment.moc"
