/*
 * Hands out premultiplied ARGB32 QImages whose pixels sit right after a small Block header in one
 * malloc'd allocation. When a picture's last copy goes, Qt's cleanup calls giveBack, which passes
 * the block to its owning pool's keep. keep appends it to the spare list, oldest first, and frees
 * the oldest spares while their total exceeds the budget. take searches that list newest first for
 * an exact byte-size match. The mutex guards the list and counters, and std::free runs outside it.
 */
#include "platform/media/PictureBufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace media {

// The pixels follow this header in one allocation; the picture's cleanup
// hands the header back.
struct PictureBufferPool::Block {
    // The pool whose keep receives this block when its picture is released.
    PictureBufferPool* pool;
    // Pixel bytes only, header excluded; take reuses a block only when this matches exactly.
    qsizetype bytes;

    uchar* pixels() { return reinterpret_cast<uchar*>(this) + sizeof(Block); }
};

PictureBufferPool::PictureBufferPool(qint64 spareBudgetBytes) : m_budget(spareBudgetBytes) {}

PictureBufferPool::~PictureBufferPool() {
    for (Block* block : m_spare) {
        std::free(block);
    }
}

PictureBufferPool& PictureBufferPool::shared() {
    // Never destroyed: a cached picture may be released during exit, after
    // any static pool would be gone.
    static auto* pool = new PictureBufferPool;
    return *pool;
}

QImage PictureBufferPool::take(QSize size) {
    static_assert(sizeof(Block) % 16 == 0, "the pixels keep malloc's alignment");
    if (size.isEmpty()) {
        return QImage();
    }
    // Rows are packed with no padding, and reuse goes by byte count: a 100×50 picture (stride 400,
    // 20000 bytes) can reuse the block of a 200×25 one.
    const qsizetype stride = qsizetype(size.width()) * 4;
    const qsizetype bytes = stride * size.height();
    Block* block = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // The newest spare of this size: its pages are the likeliest still cached.
        const auto found = std::find_if(m_spare.rbegin(), m_spare.rend(),
                                        [bytes](const Block* b) { return b->bytes == bytes; });
        if (found != m_spare.rend()) {
            block = *found;
            // std::next(found).base() turns the reverse iterator into the forward iterator of the
            // same element.
            m_spare.erase(std::next(found).base());
            m_spareBytes -= bytes;
            ++m_reuses;
        }
    }
    if (!block) {
        void* memory = std::malloc(sizeof(Block) + size_t(bytes));
        if (!memory) {
            return QImage();
        }
        block = new (memory) Block{this, bytes};
    }
    // The image neither owns nor copies the memory; giveBack runs with this block once the last
    // copy is gone.
    return QImage(block->pixels(), size.width(), size.height(), stride,
                  QImage::Format_ARGB32_Premultiplied, &PictureBufferPool::giveBack, block);
}

void PictureBufferPool::giveBack(void* block) {
    auto* b = static_cast<Block*>(block);
    b->pool->keep(b);
}

void PictureBufferPool::keep(Block* block) {
    std::vector<Block*> freed;
    {
        std::lock_guard lock(m_mutex);
        m_spare.push_back(block);
        m_spareBytes += block->bytes;
        // A block larger than the whole budget is itself freed at once, since it is the last to
        // remain.
        while (m_spareBytes > m_budget && !m_spare.empty()) {
            freed.push_back(m_spare.front());
            m_spareBytes -= m_spare.front()->bytes;
            m_spare.erase(m_spare.begin());
        }
    }
    // Freed after the lock is released, so the mutex covers only the list bookkeeping.
    for (Block* b : freed) {
        std::free(b);
    }
}

qint64 PictureBufferPool::spareBytes() const {
    std::lock_guard lock(m_mutex);
    return m_spareBytes;
}

qint64 PictureBufferPool::reuses() const {
    std::lock_guard lock(m_mutex);
    return m_reuses;
}

} // namespace media
