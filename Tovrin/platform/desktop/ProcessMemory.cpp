/*
 * Switches glibc's malloc between two settings for its mmap and heap-trimming thresholds, and does
 * nothing on other C libraries. It also reads the resident size from procfs.
 */
#include "platform/desktop/ProcessMemory.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace desktop {

void ProcessMemory::returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

void ProcessMemory::keepFreedBlocksForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

qint64 ProcessMemory::residentBytes() {
    // The second field of statm is the resident size in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // Resident pages times the page size: a second field of 3000 with 4096-byte pages gives
    // 12288000 bytes, and a file with fewer fields gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace desktop
