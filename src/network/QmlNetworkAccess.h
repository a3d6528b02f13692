#pragma once

#include "Transfer.h"

#include <QQmlNetworkAccessManagerFactory>

namespace tarvo {

// What the QML views load from the network (vehicle pictures, vendor logos) goes through the
// kit's access manager, the host's when it gave one, with the kit's redirect policy, cap and
// deadline. QML loads run on the engine's loader threads while that manager lives on the GUI
// thread, so each loader thread gets a small manager that hands its http(s) requests over.
class QmlNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // A picture is a few hundred kilobytes; the cap stops a hostile one long before it hurts.
    static constexpr TransferLimits imageLimits{std::chrono::seconds(60), std::chrono::minutes(2),
                                                8 << 20, 0};

    static QmlNetworkAccessFactory &shared();
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace tarvo
