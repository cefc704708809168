#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace stage {

// The process-wide, thread-safe cache of decoded pictures: lazy textures'
// frames and the renderer's pictures already scaled to their display size.
// It never holds more bytes than its budget: the least recently used
// entries are evicted first, and a picture larger than the whole budget is
// handed out but not kept. Decoding happens outside the lock, so frames can be
// warmed on a worker thread while the main thread draws.
class TextureCache {
public:
    // Large enough for a whole idle loop at display size on a normal-density
    // screen, small enough that a process that has played every clip stays
    // well under 150 MB of private memory.
    static constexpr qint64 defaultBudgetBytes = 96ll * 1024 * 1024;

    explicit TextureCache(qint64 budgetBytes = defaultBudgetBytes);

    // The cache every texture and renderer uses.
    static TextureCache& shared();

    qint64 budgetBytes() const;
    // Lowering the budget evicts at once.
    void setBudgetBytes(qint64 bytes);
    qint64 usedBytes() const;
    int count() const;
    bool contains(const QString& key) const;

    std::optional<QImage> find(const QString& key);
    void insert(const QString& key, const QImage& image);
    // The cached picture for `key`, or makes it (outside the lock), stores it
    // and returns it. Nothing is stored when `make` gives nothing.
    std::optional<QImage> obtain(const QString& key,
                                 const std::function<std::optional<QImage>()>& make);
    void remove(const QString& key);
    // Makes an entry the first to be evicted (a decoded frame whose scaled
    // copy is now kept instead).
    void demote(const QString& key);
    void clear();

    // Counters for tests and benchmarks.
    qint64 hits() const;
    qint64 misses() const;

private:
    struct Entry {
        QImage image;
        qint64 bytes;
        std::list<QString>::iterator lru;
    };
    void evictLocked(qint64 budget);

    mutable std::mutex m_mutex;
    qint64 m_budget;
    qint64 m_used = 0;
    qint64 m_hits = 0;
    qint64 m_misses = 0;
    std::list<QString> m_lru; // most recent first
    std::unordered_map<QString, Entry> m_entries;
};

} // namespace stage
