#pragma once

#include <array>
#include <cstdint>

class Transform;

// What a transform and its parents looked like when a physics pose was last taken from them: each
// transform of the chain with its version. While it matches, the world pose read from the chain is the
// one taken, so the pose need not be read or compared again. A chain deeper than it keeps never
// matches, and the pose is compared every time.
class TransformStamp {
public:
    bool Matches(const Transform& transform) const;
    void Take(const Transform& transform);
    void Clear() { m_depth = 0; }

private:
    static constexpr int kMaxDepth = 8;
    std::array<const Transform*, kMaxDepth> m_chain{};
    std::array<std::uint64_t, kMaxDepth> m_versions{};
    int m_depth = 0; // 0: nothing taken
};
