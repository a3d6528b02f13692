#pragma once

// The decoder's table of shared texts, apart from its source so that the decoding benchmark can
// measure the least a decode like ours costs: simdjson's DOM parse, and each text shared as the
// decoder shares it.

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvo::json::detail {

inline std::uint64_t load8(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

inline std::uint32_t load4(const char *p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// Whether `n` bytes at `a` and `b` are equal. Keys and repeated texts are a few bytes long, where
// a call to memcmp costs more than the comparison: overlapping word loads compare them inline.
inline bool sameBytes(const char *a, const char *b, std::size_t n)
{
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (load8(a + i) != load8(b + i))
                return false;
        }
        return load8(a + n - 8) == load8(b + n - 8);
    }
    if (n >= 4)
        return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// The texts of the decode under way, by their bytes in the parser's buffers: a text that
// repeats (a supplier, a place, a currency, an inclusion) is converted once and every record
// that holds it shares the one buffer. Emptied when the parse ends, as the bytes go with it.
class SharedTexts
{
public:
    QString text(std::string_view bytes)
    {
        if (bytes.size() > kLongest)
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (m_used * 2 >= m_entries.size())
            grow();
        const std::uint64_t hash = hashOf(bytes);
        const std::size_t mask = m_entries.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Entry &entry = m_entries[i];
            if (!entry.data) {
                entry = {bytes.data(), bytes.size(), hash,
                         QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))};
                ++m_used;
                return entry.text;
            }
            if (entry.hash == hash && entry.size == bytes.size()
                && sameBytes(entry.data, bytes.data(), bytes.size()))
                return entry.text;
        }
    }

    void clear()
    {
        if (m_used == 0)
            return;
        // A table grown for a very large answer goes; a usual one stays for the next.
        if (m_entries.size() > kKeptEntries)
            m_entries = std::vector<Entry>();
        else
            std::fill(m_entries.begin(), m_entries.end(), Entry());
        m_used = 0;
    }

private:
    // Longer texts are mostly unique (rate references, identifiers): not worth a hash.
    static constexpr std::size_t kLongest = 96;
    static constexpr std::size_t kKeptEntries = 1 << 14;

    struct Entry
    {
        const char *data = nullptr;
        std::size_t size = 0;
        std::uint64_t hash = 0;
        QString text;
    };

    static std::uint64_t hashOf(std::string_view bytes)
    {
        std::uint64_t hash = bytes.size() * 0x9E3779B97F4A7C15ull;
        const char *p = bytes.data();
        const std::size_t n = bytes.size();
        const auto mix = [&hash](std::uint64_t word) {
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 29;
        };
        // Whole words, then the last eight bytes overlapping the words before: no loop over the
        // tail bytes, as the size is mixed in already.
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                mix(load8(p + i));
            mix(load8(p + n - 8));
        } else if (n >= 4) {
            mix(load4(p) | std::uint64_t(load4(p + n - 4)) << 32);
        } else if (n > 0) {
            mix(std::uint8_t(p[0]) | std::uint8_t(p[n / 2]) << 8 | std::uint8_t(p[n - 1]) << 16);
        }
        return hash ^ (hash >> 32);
    }

    void grow()
    {
        std::vector<Entry> old(std::max<std::size_t>(1024, m_entries.size() * 2));
        old.swap(m_entries);
        const std::size_t mask = m_entries.size() - 1;
        for (Entry &entry : old) {
            if (!entry.data)
                continue;
            std::size_t i = entry.hash & mask;
            while (m_entries[i].data)
                i = (i + 1) & mask;
            m_entries[i] = std::move(entry);
        }
    }

    std::vector<Entry> m_entries;
    std::size_t m_used = 0;
};

} // namespace tarvo::json::detail
