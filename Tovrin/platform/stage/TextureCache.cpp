/*
 * Keeps decoded pictures under string keys with least-recently-used eviction inside a byte budget.
 * A list of keys, most recent first, gives the order. Each map entry holds the picture, its byte
 * size and an iterator to its node in that list. Every public call takes the mutex. obtain calls
 * find and insert one after the other, so its `make` runs with the lock released.
 */
#include "platform/stage/TextureCache.h"

namespace stage {

namespace {
qint64 bytesOf(const QImage& image) {
    return static_cast<qint64>(image.sizeInBytes());
}
} // namespace

// A negative budget becomes 0; then only pictures of zero bytes are kept.
TextureCache::TextureCache(qint64 budgetBytes) : m_budget(budgetBytes > 0 ? budgetBytes : 0) {}

TextureCache& TextureCache::shared() {
    // Never destroyed: textures held by statics release their entries at exit.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

qint64 TextureCache::budgetBytes() const {
    std::lock_guard lock(m_mutex);
    return m_budget;
}

void TextureCache::setBudgetBytes(qint64 bytes) {
    std::lock_guard lock(m_mutex);
    m_budget = bytes > 0 ? bytes : 0;
    // Evicts down to the new budget right away.
    evictLocked(m_budget);
}

qint64 TextureCache::usedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_used;
}

int TextureCache::count() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

bool TextureCache::contains(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_entries.count(key) != 0;
}

std::optional<QImage> TextureCache::find(const QString& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        ++m_misses;
        return std::nullopt;
    }
    ++m_hits;
    // splice moves the node to the front without invalidating the iterator stored in the entry.
    m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
    return it->second.image;
}

void TextureCache::insert(const QString& key, const QImage& image) {
    std::lock_guard lock(m_mutex);
    // An existing entry for the key is dropped first, so its bytes are not counted twice.
    auto old = m_entries.find(key);
    if (old != m_entries.end()) {
        m_used -= old->second.bytes;
        m_lru.erase(old->second.lru);
        m_entries.erase(old);
    }
    const qint64 bytes = bytesOf(image);
    // The old entry is already gone at this point, so an oversized replacement leaves the key
    // empty.
    if (bytes > m_budget) {
        return; // handed out by the caller, never kept
    }
    // Makes room for the new picture: with budget 100, 80 used and 30 new bytes, entries are
    // evicted until at most 70 are used.
    evictLocked(m_budget - bytes);
    m_lru.push_front(key);
    m_entries.emplace(key, Entry{image, bytes, m_lru.begin()});
    m_used += bytes;
}

std::optional<QImage> TextureCache::obtain(const QString& key,
                                           const std::function<std::optional<QImage>()>& make) {
    if (auto found = find(key)) {
        return found;
    }
    // Between find and insert another thread may store the same key; the later insert replaces the
    // earlier one.
    std::optional<QImage> made = make();
    if (made) {
        insert(key, *made);
    }
    return made;
}

void TextureCache::remove(const QString& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return;
    }
    m_used -= it->second.bytes;
    m_lru.erase(it->second.lru);
    m_entries.erase(it);
}

void TextureCache::demote(const QString& key) {
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        // Moving to the back makes it the next to evict.
        m_lru.splice(m_lru.end(), m_lru, it->second.lru);
    }
}

// The hit and miss counters are not reset.
void TextureCache::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_lru.clear();
    m_used = 0;
}

qint64 TextureCache::hits() const {
    std::lock_guard lock(m_mutex);
    return m_hits;
}

qint64 TextureCache::misses() const {
    std::lock_guard lock(m_mutex);
    return m_misses;
}

void TextureCache::evictLocked(qint64 budget) {
    while (m_used > budget && !m_lru.empty()) {
        // The key refers into the list node, so the map entry is erased before pop_back frees that
        // node.
        const QString& key = m_lru.back();
        auto it = m_entries.find(key);
        m_used -= it->second.bytes;
        m_entries.erase(it);
        m_lru.pop_back();
    }
}

} // namespace stage
