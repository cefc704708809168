#include "platform/desktop/ProcessMemory.h"

#include <malloc.h>

namespace desktop {

void ProcessMemory::returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

} // namespace desktop
