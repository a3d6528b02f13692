#pragma once

#include "StdoutCapture.h"

#include <QBuffer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace tarvo::test {

// An answer served from memory, with an HTTP status, after an optional delay; status 0 stands
// for a host that cannot be reached (no answer at all).
class FixtureReply : public QNetworkReply
{
public:
    FixtureReply(const QNetworkRequest &request, int status, QByteArray body,
                 std::chrono::milliseconds delay, QObject *parent)
        : QNetworkReply(parent)
        , m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        QTimer::singleShot(delay, this, [this, status] {
            if (status == 0) {
                m_body.clear();
                setError(QNetworkReply::HostNotFoundError, QStringLiteral("Host not found"));
            } else {
                setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
            }
            if (status >= 400)
                setError(QNetworkReply::ContentNotFoundError, QStringLiteral("not found"));
            setFinished(true);
            Q_EMIT readyRead();
            Q_EMIT finished();
        });
    }

    void abort() override {}
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_offset + QIODevice::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!isFinished())
            return 0;
        const qint64 n = qMin(maxSize, qint64(m_body.size() - m_offset));
        if (n > 0) // data may be null when nothing is asked for
            memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

// Answers the addresses it was given from memory, everything else with 404, and records every
// address it was asked for. Never touches the network.
class FixtureNetwork : public QNetworkAccessManager
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};
    };

    void serve(const QUrl &url, Answer answer) { m_answers.insert(url, std::move(answer)); }
    QList<QUrl> requested;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        requested.append(request.url());
        const Answer answer = m_answers.value(request.url(), Answer{404, "missing", {}});
        return new FixtureReply(request, answer.status, answer.body, answer.delay, this);
    }

private:
    QHash<QUrl, Answer> m_answers;
};

} // namespace tarvo::test
