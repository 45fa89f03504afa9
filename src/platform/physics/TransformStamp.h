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
    // Each transform beside its version, the depth first: checking an object without parents reads
    // one cache line of the stamp.
    struct Link {
        const Transform* transform = nullptr;
        std::uint64_t version = 0;
    };
    int m_depth = 0; // 0: nothing taken
    std::array<Link, kMaxDepth> m_chain{};
};
