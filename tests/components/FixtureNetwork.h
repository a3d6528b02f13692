#pragma once

#include <QBuffer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace tarvo::test {

// An answer served from memory, with an HTTP status, after an optional delay.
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
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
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

// Collects what the code under test writes to standard output.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_saved = dup(fileno(stdout));
        m_file = std::tmpfile();
        dup2(fileno(m_file), fileno(stdout));
    }
    ~StdoutCapture()
    {
        restore();
        if (m_file)
            std::fclose(m_file);
    }

    QByteArray text()
    {
        restore();
        std::rewind(m_file);
        QByteArray out;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0)
            out.append(chunk, qsizetype(n));
        return out;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, fileno(stdout));
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

} // namespace tarvo::test
