/*
 * Computes repeatable noise by blending hashed lattice values, with the lattice wrapping so that
 * opposite edges match.
 */
#include "platform/render/TilingPaint.h"

namespace tiling {

float Hash(int x, int y, int period) {
    // The second modulo brings negatives into range: -1 with period 8 becomes 7. The period must
    // be positive.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    h ^= h >> 16u;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Noise(float x, float y, int cells, int size) {
    const float fx = x * static_cast<float>(cells) / static_cast<float>(size);
    const float fy = y * static_cast<float>(cells) / static_cast<float>(size);
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    // This curve is flat at 0 and 1, so cells join without visible creases.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash(ix, iy, cells), b = Hash(ix + 1, iy, cells);
    const float c = Hash(ix, iy + 1, cells), d = Hash(ix + 1, iy + 1, cells);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fractal(float x, float y, int cells, int size) {
    // The weights add up to 1, keeping the sum in 0..1, and each octave wraps at its own cell
    // count, so the blend still tiles.
    return 0.5f * Noise(x, y, cells, size) + 0.3f * Noise(x, y, cells * 2, size) +
           0.2f * Noise(x, y, cells * 4, size);
}

} // namespace tiling
