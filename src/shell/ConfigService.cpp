#include "ConfigService.h"

#include "network/ApiEnvironment.h"
#include "network/BackgroundDecode.h"
#include "network/NetworkManager.h"

using namespace Qt::StringLiterals;

namespace tarvo {

ConfigService &ConfigService::shared()
{
    static ConfigService instance;
    return instance;
}

QCoro::Task<ConfigResponse> ConfigService::fetchConfig(QString ptid, CacheUse cacheUse)
{
    // Locals rather than temporaries in the awaited calls: GCC 12 miscompiles literals there.
    QUrl url = endpointUrl(configURL());
    Headers headers;
    headers.insert(QStringLiteral("ptid"), ptid);
    QByteArray method("GET");
    QByteArray bytes = co_await NetworkManager::shared().sendJSONRequest(std::move(url), method,
                                                                         headers, cacheUse);
    auto decode = [](QByteArrayView data) { return json::decode<ConfigResponse>(data); };
    co_return co_await decodeInBackground(std::move(bytes), decode);
}

} // namespace tarvo
