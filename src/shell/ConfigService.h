#pragma once

#include "ConfigRecords.h"
#include "network/Transfer.h"

#include <QCoroTask>

namespace tarvo {

class ConfigService
{
public:
    static ConfigService &shared();

    // GET "/config" with the host identifier; every error goes to the caller unchanged.
    QCoro::Task<ConfigResponse> fetchConfig(QString ptid, CacheUse cacheUse = CacheUse::asAllowed);

private:
    ConfigService() = default;
};

} // namespace tarvo
