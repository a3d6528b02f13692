#pragma once

#include "ConfigRecords.h"

#include <QCoroTask>

namespace tarvo {

class ConfigService
{
public:
    static ConfigService &shared();

    // GET "/config" with the host identifier; every error goes to the caller unchanged.
    QCoro::Task<ConfigResponse> fetchConfig(QString ptid);

private:
    ConfigService() = default;
};

} // namespace tarvo
