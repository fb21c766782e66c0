// Global operator new and delete that count the bytes in use. Linked only into the soak
// executables, whose every allocation then passes through here.
#include "heap_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace rhombic {
namespace {

std::atomic<std::size_t> bytesInUse{0};

// Each block carries its size in a header as wide as the strictest fundamental alignment, so
// the bytes behind it keep the alignment that operator new promises.
constexpr std::size_t headerBytes = alignof(std::max_align_t);
static_assert(headerBytes >= sizeof(std::size_t));

void* countedAllocate(std::size_t size) noexcept {
    auto* block = static_cast<unsigned char*>(std::malloc(size + headerBytes));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    bytesInUse.fetch_add(size, std::memory_order_relaxed);
    return block + headerBytes;
}

void countedRelease(void* pointer) noexcept {
    if (pointer == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - headerBytes;
    bytesInUse.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

void* countedOrThrow(std::size_t size) {
    void* pointer = countedAllocate(size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

}  // namespace

std::size_t heapBytesInUse() { return bytesInUse.load(std::memory_order_relaxed); }

}  // namespace rhombic

void* operator new(std::size_t size) { return rhombic::countedOrThrow(size); }
void* operator new[](std::size_t size) { return rhombic::countedOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return rhombic::countedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return rhombic::countedAllocate(size);
}
void operator delete(void* pointer) noexcept { rhombic::countedRelease(pointer); }
void operator delete[](void* pointer) noexcept { rhombic::countedRelease(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { rhombic::countedRelease(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { rhombic::countedRelease(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    rhombic::countedRelease(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    rhombic::countedRelease(pointer);
}
