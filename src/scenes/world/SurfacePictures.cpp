/*
 * Paints 128 by 128 surface pictures from formulas and keeps each with its material in a map that
 * lasts for the whole run. Draw picks a painter by name, and the painter hands a colour function
 * of x and y to the tiling helpers. RegisterAll fills the map the first time and registers its
 * contents with Resources on every call, while MaterialOf looks in the same map and calls
 * RegisterAll when the name is not there yet. For a picture to tile, its pattern has to fit a
 * whole number of times into kN.
 */
#include "scenes/world/SurfacePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "platform/render/Resources.h"
#include "platform/render/TilingPaint.h"

namespace {

constexpr int kN = SurfacePictures::kSize;
constexpr float kTau = 6.2831853f;

float Hash(int x, int y, int period) {
    return tiling::Hash(x, y, period);
}

float Noise(float x, float y, int cells) {
    return tiling::Noise(x, y, cells, kN);
}

float Fractal(float x, float y, int cells) {
    return tiling::Fractal(x, y, cells, kN);
}

template <class Shade> Picture Paint(Shade shade) {
    return tiling::Paint(kN, shade);
}

Picture Grass() {
    return Paint([](float x, float y) {
        const float patches = Fractal(x, y, 4);
        const float blades = Hash(static_cast<int>(x), static_cast<int>(y), kN);
        const float v = 0.75f + 0.35f * patches + 0.18f * (blades - 0.5f);
        return Vec3(0.30f, 0.56f, 0.20f) * v + Vec3(0.06f, 0.02f, 0.0f) * patches;
    });
}

Picture Asphalt(bool lines) {
    return Paint([lines](float x, float y) {
        const float grit = Hash(static_cast<int>(x), static_cast<int>(y), kN);
        const float wear = Fractal(x, y, 4);
        Vec3 c = Vec3(0.30f, 0.30f, 0.32f) * (0.85f + 0.2f * wear + 0.15f * (grit - 0.5f));
        // Line positions are shares of the picture's width: 0.04 to 0.07 of 128 puts the left edge
        // line at roughly columns 5 to 9.
        const float u = x / kN;
        // Solid edge lines near both sides, the dashed centre line in the middle (two dashes a tile).
        const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
        // The pattern repeats every 64 rows and paints the first 32, so the dashes cover rows 0 to
        // 32 and 64 to 96, and the gap at the bottom meets a dash at the top of the next repeat.
        const bool centre = std::abs(u - 0.5f) < 0.016f && std::fmod(y, kN / 2.0f) < kN / 4.0f;
        if (!lines) {
            return c;
        }
        if (edge) {
            c = Vec3(0.92f, 0.92f, 0.88f) * (0.9f + 0.1f * grit);
        } else if (centre) {
            c = Vec3(0.95f, 0.80f, 0.25f) * (0.9f + 0.1f * grit);
        }
        return c;
    });
}

Picture Pavement() {
    return Paint([](float x, float y) {
        // Slabs are 32 pixels wide, four each way, which is why their tone is hashed with a period
        // of 4.
        constexpr float kSlab = kN / 4.0f;
        const int sx = static_cast<int>(x / kSlab);
        const int sy = static_cast<int>(y / kSlab);
        const float lx = std::fmod(x, kSlab), ly = std::fmod(y, kSlab);
        // Joints are drawn only on a slab's low sides; the neighbouring slab, or the next repeat
        // of the picture, supplies the other two.
        const bool joint = lx < 2.0f || ly < 2.0f;
        const float tone = 0.85f + 0.12f * Hash(sx, sy, 4);
        const float grit = Hash(static_cast<int>(x), static_cast<int>(y), kN);
        const Vec3 stone = Vec3(0.72f, 0.70f, 0.66f) * (tone + 0.08f * (grit - 0.5f));
        return joint ? Vec3(0.45f, 0.44f, 0.42f) : stone;
    });
}

Picture Wood() {
    return Paint([](float x, float y) {
        constexpr int kBoards = 8;
        constexpr float kBoard = static_cast<float>(kN) / kBoards;
        const int board = static_cast<int>(y / kBoard);
        // Each board's end joint sits elsewhere along the picture.
        const float shift = Hash(board, 0, kBoards) * kN;
        // Wrapping at the full width keeps the shifted joint seamless: x and x + 128 give the same
        // place along the board.
        const float along = std::fmod(x + shift, static_cast<float>(kN));
        const bool seam = std::fmod(y, kBoard) < 1.5f || along < 1.5f;
        // Three grain waves per board make 24 over the picture, a whole number, so the grain meets
        // itself at top and bottom; the noise only bends it.
        const float grain = 0.5f + 0.5f * std::sin(kTau * (y / kBoard * 3.0f + 2.0f * Noise(x, y, 8)));
        // The second coordinate is 1 here and 0 for the shift, so a board's tone is not tied to
        // where its joint falls.
        const float tone = 0.8f + 0.25f * Hash(board, 1, kBoards);
        const Vec3 c = Vec3(0.62f, 0.42f, 0.24f) * (tone * (0.85f + 0.15f * grain));
        return seam ? c * 0.55f : c;
    });
}

Picture Wallpaper() {
    return Paint([](float x, float y) {
        constexpr float kStripe = kN / 8.0f;
        const bool dark = static_cast<int>(x / kStripe) % 2 == 1;
        Vec3 c = dark ? Vec3(0.82f, 0.74f, 0.62f) : Vec3(0.90f, 0.85f, 0.74f);
        // A small diamond in every light stripe, twice a tile down.
        const float cx = std::fmod(x, 2.0f * kStripe) - kStripe * 0.5f;
        // Both offsets are zero at a diamond's centre: cx at column 8, the middle of the light
        // stripe 0 to 16, and cy at row 16, again every 32 rows.
        const float cy = std::fmod(y, kN / 4.0f) - kN / 8.0f;
        if (!dark && std::abs(cx) + std::abs(cy) < kStripe * 0.3f) {
            c = Vec3(0.70f, 0.45f, 0.40f);
        }
        // The paper's own grain.
        return c * (0.94f + 0.08f * Fractal(x, y, 8));
    });
}

// Trowelled render: broad, soft patches of lighter and darker over a fine grit, and a faint block
// joint every quarter of the picture.
Picture Plaster() {
    return Paint([](float x, float y) {
        const float patches = Fractal(x, y, 4);
        const float grit = Hash(static_cast<int>(x), static_cast<int>(y), kN);
        // The shift by 16 rows puts the joints at rows 16, 48, 80 and 112, away from the picture's
        // own top and bottom edge.
        const bool joint = std::fmod(y + kN / 8.0f, kN / 4.0f) < 1.0f;
        const float tone = 0.78f + 0.26f * patches + 0.08f * (grit - 0.5f);
        return Vec3(0.98f, 0.96f, 0.92f) * (joint ? tone * 0.82f : tone);
    });
}

Picture Water() {
    return Paint([](float x, float y) {
        // Crossing waves, whole periods across the picture so it tiles, bent by noise.
        const float u = x / kN, v = y / kN;
        const float bend = Noise(x, y, 4);
        const float w =
            std::sin(kTau * (3.0f * u + 2.0f * v + bend)) + std::sin(kTau * (5.0f * v - 2.0f * u + bend));
        // The two sines add up to -2..2, which is scaled to 0..1; the fourth power then leaves
        // only narrow bright crests, as a middling 0.5 drops to about 0.06.
        const float crest = std::pow(std::clamp(0.5f + 0.25f * w, 0.0f, 1.0f), 4.0f);
        const float depth = Noise(x, y, 2);
        return Vec3(0.14f, 0.34f, 0.58f) * (0.85f + 0.3f * depth) + Vec3(0.35f, 0.38f, 0.32f) * crest;
    });
}

struct Kept {
    std::shared_ptr<const Picture> picture;
    std::shared_ptr<Material> material;
};

// Drawn once per run: a scene built anew gets the same pictures (and the GPU copies made of them).
std::map<std::string, Kept, std::less<>>& Drawn() {
    // std::less<> lets MaterialOf search with a string_view without building a string first.
    static std::map<std::string, Kept, std::less<>> drawn;
    return drawn;
}

} // namespace

Picture SurfacePictures::Draw(std::string_view name) {
    if (name == "grass") {
        return Grass();
    }
    if (name == "asphalt") {
        return Asphalt(true);
    }
    if (name == "tarmac") {
        return Asphalt(false);
    }
    if (name == "pavement") {
        return Pavement();
    }
    if (name == "wood") {
        return Wood();
    }
    if (name == "wallpaper") {
        return Wallpaper();
    }
    if (name == "water") {
        return Water();
    }
    if (name == "plaster") {
        return Plaster();
    }
    // A name added to kNames also needs a branch above, or RegisterAll registers this empty
    // picture for it.
    return Picture();
}

void SurfacePictures::RegisterAll() {
    for (std::string_view name : kNames) {
        const std::string key(name);
        Kept& kept = Drawn()[key];
        // The lookup above creates an empty entry for a new name, so a null picture marks a kind
        // still to be drawn.
        if (!kept.picture) {
            kept.picture = std::make_shared<const Picture>(Draw(name));
            kept.material = Material::Make(key);
            kept.material->textureName = "texture/" + key;
            kept.material->texture = kept.picture;
        }
        Resources::Register("texture/" + key, kept.picture);
        Resources::Register("material/" + key, kept.material);
    }
}

std::shared_ptr<Material> SurfacePictures::MaterialOf(std::string_view name) {
    // Only names in kNames get past this check, and RegisterAll makes an entry for each of them,
    // so the last lookup below always finds one.
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) {
        return nullptr;
    }
    if (Drawn().find(name) == Drawn().end()) {
        RegisterAll();
    }
    return Drawn().find(name)->second.material;
}
