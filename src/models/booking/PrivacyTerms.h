#pragma once

#include "network/Json.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// One terms document of a vendor. The address is kept as the service wrote it: the document
// viewers check it (https only) when they load it.
struct PrivacyTerms
{
    Q_GADGET
    QML_VALUE_TYPE(privacyTerms)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString informationType MEMBER informationType)
    Q_PROPERTY(bool isPdf READ isPdf)

public:
    QString content; // "PDF", or any other kind shown as a web page
    QString url;
    QString informationType; // "SPECIFIC" or another kind

    bool isPdf() const { return content == QLatin1StringView("PDF"); }

    static PrivacyTerms fromJson(const json::Object &object);
    QJsonObject toJson() const;
    friend bool operator==(const PrivacyTerms &, const PrivacyTerms &) = default;
};

} // namespace tarvo
