#pragma once

namespace MemoryTuning {
// Every shot's decoded record (about 2.8 MB in a handful of arrays) is allocated by a worker
// and freed a batch later, again and again in the same sizes. By default the C library hands
// such blocks back to the system at once and maps them afresh for the next shot, which costs
// page faults and, with many threads, cross-processor flushes. This keeps blocks of that size
// in the heap for reuse; the peak stays bounded by the batches. No effect outside glibc.
void keepFreedBlocksForReuse();
}
