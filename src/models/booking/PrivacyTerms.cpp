#include "PrivacyTerms.h"

using namespace Qt::StringLiterals;

namespace tarvo {

PrivacyTerms PrivacyTerms::fromJson(const json::Object &o)
{
    return {o.required<QString>("content"), o.required<QString>("url"),
            o.required<QString>("informationType")};
}

QJsonObject PrivacyTerms::toJson() const
{
    return json::ObjectWriter()
        .put("content"_L1, content)
        .put("url"_L1, url)
        .put("informationType"_L1, informationType)
        .object();
}

} // namespace tarvo
