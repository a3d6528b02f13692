#pragma once

#include "AvailRequest.h"
#include "AvailResponse.h"
#include "Location.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tarvo {

// Client of "/locations" and "/avail". Keeps no state; answers are decoded off the GUI thread.
class SearchServices
{
public:
    static SearchServices &shared();

    // POST "/avail". Errors: a NetworkError is narrowed (serverError and missingRequiredField
    // kept, decodingError wrapped once more, every other kind becomes unknownError); any other
    // error, such as a transport failure or an answer that is no AvailResponse, goes on as it is.
    QCoro::Task<AvailResponse> searchAvail(AvailParamsRequest params, QString sessionId,
                                           QString ptid);

    // GET "/locations" with "searchString", then "searchCode" when not empty, then
    // "locationTypeFilter" when given (even empty). A missingRequiredField becomes
    // invalidResponse; every other error goes on as it is.
    QCoro::Task<QList<Location>> searchLocations(QString searchString, QString sessionId,
                                                 QString ptid,
                                                 std::optional<QString> searchCode = {},
                                                 std::optional<QString> locationTypeFilter = {});

    // The "/locations" address for these query items, every value fully percent-encoded so
    // that "&", "=", "#", "%" and "+" reach the service as typed.
    static QUrl locationsUrl(const QString &searchString, const std::optional<QString> &searchCode,
                             const std::optional<QString> &locationTypeFilter);

    // The error mappings of the two calls, applied alike to request and decoding failures.
    static std::exception_ptr availFailure(std::exception_ptr error);
    static std::exception_ptr locationsFailure(std::exception_ptr error);

private:
    SearchServices() = default;
};

} // namespace tarvo
