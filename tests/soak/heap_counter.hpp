// Heap bytes in use, counted by this executable's own global operator new and delete.
#pragma once

#include <cstddef>

namespace rhombic {

// Bytes handed out by operator new and not yet given back; exact, whatever the allocator.
std::size_t heapBytesInUse();

}  // namespace rhombic
