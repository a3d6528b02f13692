#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace tarvo::test {

// Collects what is written to standard output while it lives. Reading does not stop it, so a
// test may wait for a line that comes late.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_file = std::tmpfile();
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        std::fclose(m_file);
    }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // All written so far. Read at an offset of its own: standard output shares the file's
    // position and goes on writing at its end.
    QByteArray text() const
    {
        std::fflush(stdout);
        QByteArray all;
        char chunk[4096];
        off_t at = 0;
        ssize_t n;
        while ((n = ::pread(::fileno(m_file), chunk, sizeof chunk, at)) > 0) {
            all.append(chunk, qsizetype(n));
            at += n;
        }
        return all;
    }
    QStringList lines() const { return QString::fromUtf8(text()).split(u'\n', Qt::SkipEmptyParts); }

private:
    std::FILE *m_file = nullptr;
    int m_saved = -1;
};

} // namespace tarvo::test
