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

// The address under which an engine's views load a picture, one engine's apart from every
// other's. Qt Quick keeps one picture cache for the whole process and lets the views of every
// engine share a picture still loading, while the load itself belongs to the engine that asked
// first; Qt 6.4 then frees that load as its engine goes, and the other engine's views are left
// pointing at what was freed. A fragment of the engine's own, which never leaves the process,
// keeps each engine's loads to its own views: an engine's end frees nothing another's use, and
// another's pictures still arrive. The cost: two engines that show one picture load and hold
// it once each.
class PictureAddresses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // One for each engine, which owns it.
    static PictureAddresses *create(QQmlEngine *, QJSEngine *);

    // `address` as this engine's views load it; empty stays empty.
    Q_INVOKABLE QUrl of(const QUrl &address) const;

    // The address as the service knows it, to ask for and to keep in a cache.
    static QUrl asServed(const QUrl &address);

private:
    explicit PictureAddresses(QString fragment)
        : m_fragment(std::move(fragment))
    {
    }

    QString m_fragment;
};

} // namespace tarvo
