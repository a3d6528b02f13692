#include "DocumentAddress.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarvo::DocumentAddress {

namespace {

// Only absolute https addresses with a host are loaded: file:, data:, javascript:, qrc: and
// relative addresses could reach local files or run script inside the viewer.
Resolved judge(const QUrl &url)
{
    if (!url.isValid())
        return {Verdict::NotAnAddress, {}};
    if (url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return {Verdict::Refused, {}};
    return {Verdict::Accepted, url};
}

} // namespace

Resolved forWebDocument(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Tolerant parsing encodes what may not appear (blanks, quotes, non-ASCII) and leaves valid
    // escapes and the fragment alone.
    return judge(QUrl(trimmed, QUrl::TolerantMode));
}

Resolved forPdfDocument(const QString &text)
{
    if (text.isEmpty())
        return {};
    return judge(QUrl(text, QUrl::StrictMode));
}

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace tarvo::DocumentAddress
