#include "BackgroundDecode.h"

#include "Json.h"

#include <QThreadPool>

namespace tarvo {

namespace {

// One thread: answers are decoded one after the other on the same parser. One answer takes
// tens of milliseconds even at ten thousand offers, which no screen waits on twice.
class DecodePool : public QThreadPool
{
public:
    DecodePool()
    {
        setObjectName(QStringLiteral("tarvo-decode"));
        setMaxThreadCount(1);
        setExpiryTimeout(30'000);
    }
};

Q_GLOBAL_STATIC(DecodePool, s_decodePool)

} // namespace

QThreadPool *decodePool()
{
    return s_decodePool();
}

void detail::keepDecodeBuffers()
{
    json::keepParserBuffers();
}

} // namespace tarvo
