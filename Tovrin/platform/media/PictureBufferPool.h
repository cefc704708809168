#pragma once

#include <QImage>
#include <QSize>

#include <mutex>
#include <vector>

namespace media {

// Keeps the pixel memory of decoded pictures for the next picture of the same
// size. A movie frame decodes into a fresh megabyte or so, which the C library
// maps from the system and unmaps again when the frame leaves the texture
// cache; touching those pages anew for every frame costs more than the decode
// itself. Pictures made here give their memory back to the pool when their
// last copy goes, and the next picture of that size reuses it. At most
// `spareBudgetBytes` wait for reuse; beyond that the oldest are freed.
class PictureBufferPool {
public:
    static constexpr qint64 defaultSpareBudgetBytes = 8ll * 1024 * 1024;

    explicit PictureBufferPool(qint64 spareBudgetBytes = defaultSpareBudgetBytes);
    ~PictureBufferPool();
    PictureBufferPool(const PictureBufferPool&) = delete;
    PictureBufferPool& operator=(const PictureBufferPool&) = delete;

    // The pool the movie decoders use. It lives until the process ends, so
    // pictures may outlive every other object.
    static PictureBufferPool& shared();

    // A premultiplied ARGB32 picture of `size` whose pixels are not cleared
    // (the caller writes every one). A null image when memory runs out.
    // Safe from any thread; the pool must outlive the picture.
    QImage take(QSize size);

    // Bytes waiting for reuse, and pictures made from reused memory (for
    // tests and benchmarks).
    qint64 spareBytes() const;
    qint64 reuses() const;

private:
    struct Block;
    static void giveBack(void* block);
    void keep(Block* block);

    mutable std::mutex m_mutex;
    qint64 m_budget;
    qint64 m_spareBytes = 0;
    qint64 m_reuses = 0;
    std::vector<Block*> m_spare; // oldest first
};

} // namespace media
