/*
 * Turns two build-time macros, the environment name and the service host, into the addresses that
 * requests go to. The name is checked during compilation and becomes an enum value, which picks
 * the host prefix; each endpoint then joins its own path to the resulting base address.
 */
#include "ApiEnvironment.h"

#include <string_view>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

constexpr APIEnvironment buildEnvironment()
{
    using namespace std::string_view_literals;
    constexpr std::string_view name = TARVO_API_ENVIRONMENT;
    // An unknown name reaches the last branch, where the assertion repeats a comparison already
    // known to be false and so stops the build.
    if constexpr (name == "production"sv)
        return APIEnvironment::production;
    else if constexpr (name == "preProd"sv)
        return APIEnvironment::preProd;
    else if constexpr (name == "dev"sv)
        return APIEnvironment::dev;
    else if constexpr (name == "uat"sv)
        return APIEnvironment::uat;
    else
        static_assert(name == "uat"sv,
                      "TARVO_API_ENVIRONMENT must be production, preProd, uat or dev");
}

QString endpoint(const char *path)
{
    // The path must bring its own leading slash, since the base address ends without one.
    return baseURL() + QLatin1StringView(path);
}

} // namespace

QString prefix(APIEnvironment environment)
{
    switch (environment) {
    case APIEnvironment::production:
        return {};
    case APIEnvironment::preProd:
        return u"preProd"_s;
    case APIEnvironment::uat:
        return u"uat"_s;
    case APIEnvironment::dev:
        return u"dev"_s;
    }
    // Reached only by a value outside the enumerators, which gets no prefix, just as production
    // does.
    return {};
}

APIEnvironment currentAPIEnvironment()
{
    static const APIEnvironment current = buildEnvironment();
    return current;
}

QString serviceHost()
{
    return QStringLiteral(TARVO_SERVICE_HOST);
}

QString baseURL(APIEnvironment environment, const QString &host)
{
    const QString p = prefix(environment);
    // With host "h", uat gives "uat-h", while the empty prefix of production leaves "h" without a
    // stray hyphen.
    const QString fullHost = p.isEmpty() ? host : p + u'-' + host;
    return u"https://"_s + fullHost + u"/car-api-app/api/v1"_s;
}

QString baseURL()
{
    return baseURL(currentAPIEnvironment(), serviceHost());
}

const QString &configURL()
{
    static const QString url = endpoint("/config");
    return url;
}

const QString &locationsURL()
{
    static const QString url = endpoint("/locations");
    return url;
}

const QString &availURL()
{
    static const QString url = endpoint("/avail");
    return url;
}

const QString &costsURL()
{
    static const QString url = endpoint("/costs");
    return url;
}

const QString &preResURL()
{
    static const QString url = endpoint("/preRes");
    return url;
}

const QString &makeResURL()
{
    static const QString url = endpoint("/makeRes");
    return url;
}

} // namespace tarvo
