#pragma once

#include <cstdint>
#include <cstring>

namespace solid {

// A running 64-bit hash of plain values, fed four bytes at a time: what the
// renderer compares to know whether a frame would draw anything new.
class ContentHash {
public:
    void addBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            uint32_t word;
            std::memcpy(&word, bytes + i, 4);
            addWord(word);
        }
        uint32_t rest = 0;
        if (i < size) {
            std::memcpy(&rest, bytes + i, size - i);
            addWord(rest ^ 0x80000000u);
        }
    }
    template <typename T> void add(const T& value) { addBytes(&value, sizeof(T)); }
    void addWord(uint32_t word) {
        m_hash = (m_hash ^ word) * 0x100000001b3ull;
        m_hash ^= m_hash >> 29;
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

} // namespace solid
