// What a broadphase pair remembers between steps, packed into the pair's free user word:
// both sides' pose versions (31 bits each), a valid bit and one answer bit. While neither
// side's version changed, the pair's last result still holds: a trigger pair's overlap
// answer, or a solid pair's contact manifold (the narrow phase depends only on the two
// poses and shapes, so running it again would rebuild the same points).
// A 32-bit word (wasm32) has no room for both versions; there nothing is remembered and
// every pair is worked out afresh, with the same results.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace pl::physics_detail {

inline constexpr bool kPairMemo = sizeof(std::uintptr_t) >= 8;

inline std::uintptr_t PackPairMemo(std::uint32_t va, std::uint32_t vb, bool answer) {
  if constexpr (kPairMemo) {
    return (std::uint64_t(va & 0x7fffffffu) << 33) | (std::uintptr_t(vb & 0x7fffffffu) << 2) | 2u |
           (answer ? 1u : 0u);
  } else {
    (void)va;
    (void)vb;
    return answer ? 1u : 0u;  // never valid
  }
}

// True when the pair's memo was stored for versions va and vb; `answer` receives its bit.
inline bool RecallPairMemo(const btBroadphasePair& pair, std::uint32_t va, std::uint32_t vb, bool& answer) {
  if constexpr (!kPairMemo) return false;
  const auto kept = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
  if ((kept | 1u) != PackPairMemo(va, vb, true)) return false;
  answer = kept & 1u;
  return true;
}

inline void StorePairMemo(btBroadphasePair& pair, std::uint32_t va, std::uint32_t vb, bool answer) {
  pair.m_internalInfo1 = reinterpret_cast<void*>(PackPairMemo(va, vb, answer));
}

inline void ForgetPairMemo(btBroadphasePair& pair) { pair.m_internalInfo1 = nullptr; }

}  // namespace pl::physics_detail
