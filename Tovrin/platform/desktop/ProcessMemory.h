#pragma once

#include <QtGlobal>

namespace desktop {

// How this process's heap treats large blocks. A desktop pet decodes movie
// frames of a megabyte and more all day long and frees them soon after; left
// to its own rules the C library keeps such space in the heap once freed,
// where it piles up. Called once, before the desktop application starts.
class ProcessMemory {
public:
    ProcessMemory() = delete;

    // Blocks of a megabyte and more get pages of their own, given back to
    // the system when freed; the heap keeps up to 16 MB of free space at its
    // top rather than giving it back and asking for it again every frame.
    static void returnLargeBlocksToTheSystem();
    // The opposite, for a short run that allocates and frees frame-sized
    // blocks over and over (the command-line exports): freed blocks up to
    // 32 MB stay in the heap for the next frame, and up to 128 MB of free
    // space is kept, instead of handing pages back and faulting them in again.
    static void keepFreedBlocksForReuse();
    // The process's resident memory now, in bytes; 0 when it cannot be read.
    static qint64 residentBytes();
};

} // namespace desktop
