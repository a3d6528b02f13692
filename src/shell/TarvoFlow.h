#pragma once

#include <QtGlobal>

#include <cstddef>

namespace tarvo {

// The booking flows a host can start. Both show the same journey.
enum class TarvoFlow { direct, connect };

// A flow hashes as its case index.
inline size_t qHash(TarvoFlow flow, size_t seed = 0) noexcept
{
    return ::qHash(int(flow), seed);
}

} // namespace tarvo
