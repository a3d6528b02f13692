#pragma once

#include "CostsResponse.h"

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

namespace tarvo {

// The body of "/costs": the search's availability reference and the offer's rate reference.
struct CostsRequest
{
    QString referenceAvail;
    QString reference;

    QJsonObject toJson() const;
};

// Asks the booking service what one offer costs. Each costs view model owns one; it keeps no
// state, so calls are independent.
class CostsAPIService
{
public:
    // POST "/costs". On a failed request or an answer that does not decode, prints one line
    // "ERROR: <description>" to standard output and throws the same error on. An address that
    // is no URL throws UrlError(badURL) without printing.
    QCoro::Task<CostsResponse> requestCosts(QString referenceAvail, QString reference,
                                            QString sessionId, QString ptid);
};

} // namespace tarvo
