#include "platform/navigation/NavGeometry.h"

#include <cmath>

NavGeometry NavGeometry::Box(Kind kind, const Vec3& centre, const Vec3& size, float headingDegrees) {
    NavGeometry box;
    box.kind = kind;
    const Vec3 half = size * 0.5f;
    const float heading = headingDegrees * math::kDegToRad;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z. A positive heading turns +Z towards +X.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        box.vertices.push_back(centre + Vec3{local.x * c + local.z * s, local.y, -local.x * s + local.z * c});
    }
    // The builder judges a face by the slope of its normal either way up, so the winding is free.
    static constexpr std::uint32_t kQuads[6][4] = {
        {2, 3, 7, 6}, // top
        {0, 4, 5, 1}, // bottom
        {0, 2, 6, 4}, // -x
        {1, 5, 7, 3}, // +x
        {0, 1, 3, 2}, // -z
        {4, 6, 7, 5}, // +z
    };
    for (const auto& q : kQuads) {
        box.indices.insert(box.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    return box;
}
