#pragma once

#include "Transfer.h"

#include <QCache>
#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvo {

class UrlError;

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

// Why one load of a picture failed. Its `text` is made at every ask, in the kit's texts of the
// moment, so that a note on screen follows a change of language.
struct PictureFailure
{
    Q_GADGET
    QML_VALUE_TYPE(pictureFailure)
    Q_PROPERTY(QString text READ text)

public:
    // A reason as a key of the kit's texts with its English default; `status` fills a "%lld".
    struct Reason
    {
        const char *key = nullptr;
        const char *english = nullptr;
    };

    QString text() const;

    Reason reason;
    int status = 0;
};

// Why the last load of a picture failed, as the traveller reads it after "Failed to load image: ".
// QML's Image reports only that a load failed; the kit's own transfer knows the status or the
// transport failure and records it here, on the GUI thread, before the image hears of it.
class PictureLoadFailures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PictureLoadFailures *instance();
    static PictureLoadFailures *create(QQmlEngine *, QJSEngine *);

    // The last failed load of `address`; when none is known (the bytes came but are no
    // picture), a failure saying so.
    Q_INVOKABLE tarvo::PictureFailure failureOf(const QUrl &address) const;

    void recordStatus(const QUrl &address, int status);
    void recordTransportFailure(const QUrl &address, const UrlError &error);
    void recordNoAnswer(const QUrl &address);
    void recordSuccess(const QUrl &address);

private:
    PictureLoadFailures() = default;

    void record(const QUrl &address, PictureFailure failure);

    // Only the latest few matter: a slot asks right after its own load failed, and keeps what
    // it was told.
    QCache<QUrl, PictureFailure> m_failures{256};
};

} // namespace tarvo
