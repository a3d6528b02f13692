#pragma once

#include "Await.h"
#include "Catalogue.h"
#include "StandinFixture.h"
#include "StdoutCapture.h"
#include "network/ApiEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvo::test {

// The stand-in with an open session and one search's offers, as "/avail" would list them.
struct BookingStandin
{
    BookingStandin()
    {
        session = standin.server.issueSession();
        search.pickUp = QStringLiteral("DUB");
        search.dropOff = QStringLiteral("DUB");
        search.from = QStringLiteral("2024-06-01T10:00:00.001Z");
        search.to = QStringLiteral("2024-06-04T10:00:00.001Z");
        avail = standin::catalogue::availAnswer(search, 8, baseURL());
        referenceAvail =
            avail[QStringLiteral("selection")][QStringLiteral("referenceAvail")].toString();
    }

    // The rate reference of offer `index`; offer 2 has limited mileage, so mileage plans.
    QString offerReference(int index) const
    {
        // Takes the first price of the vehicle. An index past the end yields an empty text,
        // because Qt's JSON lookups return undefined there.
        return avail[QStringLiteral("vehicles")][index][QStringLiteral("prices")][0]
                    [QStringLiteral("reference")]
                        .toString();
    }

    // The first offer of `supplier` ("FJRD": its rate includes no protection); -1 when none.
    int offerOf(const QString &supplier) const
    {
        const QJsonArray vehicles = avail[QStringLiteral("vehicles")].toArray();
        for (qsizetype i = 0; i < vehicles.size(); ++i) {
            // The dash belongs to the prefix, so "FJRD" does not match an id such as "FJRDX-1".
            if (vehicles[i][QStringLiteral("id")].toString().startsWith(supplier + u'-'))
                return int(i);
        }
        return -1;
    }

    QList<standin::RecordedRequest> requestsTo(const QString &endpoint) const
    {
        QList<standin::RecordedRequest> found;
        for (const auto &request : standin.server.requests()) {
            // Comparing the end of the path leaves the part before the endpoint out of the match.
            if (request.path.endsWith(endpoint))
                found.append(request);
        }
        return found;
    }

    test::StandinFixture standin;
    QString session;
    const QString ptid = QStringLiteral("host-test");
    standin::catalogue::AvailSearch search;
    QJsonObject avail;
    QString referenceAvail;
};

inline QJsonObject bodyOf(const standin::RecordedRequest &request)
{
    // A body that is not a JSON object comes back as an empty object.
    return QJsonDocument::fromJson(request.body).object();
}

inline QJsonObject decodedReference(const QString &reference)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(reference.toLatin1())).object();
}

} // namespace tarvo::test
