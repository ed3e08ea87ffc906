#include "engine/physics/bullet_pool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace pl::physics_detail {
namespace {

// Each block carries a 16-byte header in front: its size class, or kDirect for blocks
// too large or too aligned for the lists (then the pointer malloc returned).
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kDirect = 0xffffffffu;
constexpr std::array<std::size_t, 9> kClasses = {32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr int kBlocksPerSlab = 16;
constexpr int kStartSlabsTiny = 32;  // slabs of each size up to 128 bytes made at start-up
constexpr int kStartSlabsSmall = 8;  // slabs of the larger sizes up to 1 KiB

struct Header {
  std::uint32_t sizeClass;
  std::uint32_t pad;
  void* base;  // what malloc returned (kDirect blocks)
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;  // Bullet objects may be built on a loading thread
  std::array<FreeBlock*, kClasses.size()> free{};
};

Pool& ThePool() {
  // Never destroyed: Bullet objects may be freed during static destruction.
  static Pool* pool = new Pool();
  return *pool;
}

void* Direct(std::size_t size, std::size_t alignment) {
  const std::size_t align = alignment < 16 ? 16 : alignment;
  void* base = std::malloc(size + kHeader + align);
  if (!base) return nullptr;
  auto at = (reinterpret_cast<std::uintptr_t>(base) + kHeader + align - 1) & ~(std::uintptr_t(align) - 1);
  auto* h = reinterpret_cast<Header*>(at - kHeader);
  h->sizeClass = kDirect;
  h->base = base;
  return reinterpret_cast<void*>(at);
}

void* Allocate(std::size_t size, int alignment) {
  if (alignment > 16) return Direct(size, static_cast<std::size_t>(alignment));
  std::size_t k = 0;
  while (k < kClasses.size() && kClasses[k] < size + kHeader) ++k;
  if (k == kClasses.size()) return Direct(size, 16);
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (!pool.free[k]) {
    // A slab of blocks of this class; malloc's 16-byte alignment keeps each block's
    // payload (after its header) 16-byte aligned.
    auto* slab = static_cast<unsigned char*>(std::malloc(kClasses[k] * kBlocksPerSlab));
    if (!slab) return nullptr;
    for (int i = kBlocksPerSlab - 1; i >= 0; --i) {
      auto* b = reinterpret_cast<FreeBlock*>(slab + kClasses[k] * static_cast<std::size_t>(i));
      b->next = pool.free[k];
      pool.free[k] = b;
    }
  }
  FreeBlock* b = pool.free[k];
  pool.free[k] = b->next;
  auto* h = reinterpret_cast<Header*>(b);
  h->sizeClass = static_cast<std::uint32_t>(k);
  return reinterpret_cast<unsigned char*>(b) + kHeader;
}

void Release(void* p) {
  if (!p) return;
  auto* h = reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader);
  if (h->sizeClass == kDirect) {
    std::free(h->base);
    return;
  }
  const std::uint32_t k = h->sizeClass;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* b = reinterpret_cast<FreeBlock*>(h);
  b->next = pool.free[k];
  pool.free[k] = b;
}

struct InstallAtStart {
  InstallAtStart() { InstallBulletPool(); }
} installAtStart;

}  // namespace

void InstallBulletPool() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(&Allocate, &Release);
    // Slabs of each size from the start (more of the small sizes, which a scene's load
    // uses most), so that what Bullet first grows during play (its broadphase and island
    // arrays, a query's collision algorithms) finds room.
    for (std::size_t k = 0; k < kClasses.size(); ++k) {
      // The tiny sizes hold the broadphase's nodes and proxies: room for a full scene's.
      const int slabs = kClasses[k] <= 128 ? kStartSlabsTiny : kClasses[k] <= 1024 ? kStartSlabsSmall : 1;
      std::array<void*, kBlocksPerSlab * kStartSlabsTiny> held{};
      const int n = slabs * kBlocksPerSlab;
      for (int i = 0; i < n; ++i) held[static_cast<std::size_t>(i)] = Allocate(kClasses[k] - kHeader, 16);
      for (int i = 0; i < n; ++i) Release(held[static_cast<std::size_t>(i)]);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace pl::physics_detail
