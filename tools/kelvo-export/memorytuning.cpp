#include "memorytuning.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTuning {
void keepFreedBlocksForReuse()
{
#if defined(__GLIBC__)
    // The largest threshold glibc accepts for mapping blocks of their own, and a trim threshold
    // above what one batch frees, so the heap is not shrunk between batches.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
}
