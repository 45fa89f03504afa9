// Writes the promotion folder the game reads when no promotion server is configured: the settings text
// (rotation period), the list of promoted games and one icon per game, drawn here. Run by the build.
//
//   make-promo-folder OUTPUT_DIR
//
// The folder has the layout of the promotion server: settings.txt, games.txt, games/<list line>.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;
constexpr const char* kRotationSeconds = "10";

struct Rgb {
    float r, g, b;
};

// Draws into RGBA rows; every shape is a coverage test per pixel centre, so the icons are the same on
// every machine.
class Canvas {
public:
    Canvas() : m_pixels(static_cast<std::size_t>(kSize) * kSize * 4, 0) {}

    // The rounded square every icon sits on, shaded from `top` to `bottom`.
    void Background(Rgb top, Rgb bottom) {
        static constexpr float radius = 22.0f;
        for (int y = 0; y < kSize; ++y) {
            const float t = static_cast<float>(y) / (kSize - 1);
            const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                        top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < kSize; ++x) {
                const float share = Coverage(x, y, [](float px, float py) {
                    const float cx = std::clamp(px, radius, kSize - radius);
                    const float cy = std::clamp(py, radius, kSize - radius);
                    return std::hypot(px - cx, py - cy) <= radius;
                });
                if (share > 0.0f) {
                    Put(x, y, c, share);
                }
            }
        }
    }

    void Fill(const std::function<bool(float, float)>& inside, Rgb colour) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float share = Coverage(x, y, inside);
                if (share > 0.0f) {
                    Put(x, y, colour, share);
                }
            }
        }
    }
    void Circle(float cx, float cy, float r, Rgb colour) {
        Fill([=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; }, colour);
    }
    void Rect(float x0, float y0, float x1, float y1, Rgb colour) {
        Fill([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, colour);
    }

    bool WritePng(const std::filesystem::path& path) const {
        return stbi_write_png(path.string().c_str(), kSize, kSize, 4, m_pixels.data(), kSize * 4) != 0;
    }

private:
    // The share of pixel (x, y) inside the shape, from 4 x 4 samples: the edges are antialiased.
    template <class Inside> static float Coverage(int x, int y, const Inside& inside) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                hits += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f) ? 1 : 0;
            }
        }
        return static_cast<float>(hits) / 16.0f;
    }

    // Blends `c` over the pixel by `share`.
    void Put(int x, int y, Rgb c, float share) {
        std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
        const float a = std::clamp(share, 0.0f, 1.0f);
        const float under = p[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        const auto channel = [&](std::uint8_t dst, float src) {
            const float v = out > 0.0f
                                ? (std::clamp(src, 0.0f, 1.0f) * a + dst / 255.0f * under * (1.0f - a)) / out
                                : 0.0f;
            return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
        };
        p[0] = channel(p[0], c.r);
        p[1] = channel(p[1], c.g);
        p[2] = channel(p[2], c.b);
        p[3] = static_cast<std::uint8_t>(out * 255.0f + 0.5f);
    }

    std::vector<std::uint8_t> m_pixels;
};

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};

struct Game {
    const char* id;
    int category; // the cross-promotion's category numbers
    std::function<void(Canvas&)> draw;
};

// Games of our own invention, one per category the icons can show at a glance.
const std::vector<Game>& Games() {
    static const std::vector<Game> games = {
        {"com.familyerrands.pizzadash", 6,
         [](Canvas& c) {
             c.Background({1.0f, 0.75f, 0.3f}, {0.95f, 0.45f, 0.15f});
             c.Circle(64, 64, 42, {0.95f, 0.8f, 0.45f});
             c.Circle(64, 64, 36, {0.85f, 0.2f, 0.15f});
             for (const auto& [x, y] :
                  std::vector<std::pair<float, float>>{{50, 50}, {78, 54}, {60, 80}, {82, 78}}) {
                 c.Circle(x, y, 6, {0.55f, 0.1f, 0.1f});
             }
         }},
        {"com.familyerrands.parkingmaster", 3,
         [](Canvas& c) {
             c.Background({0.25f, 0.55f, 0.95f}, {0.1f, 0.25f, 0.6f});
             c.Rect(40, 28, 54, 100, kWhite); // the stem of a "P"
             c.Fill(
                 [](float x, float y) {
                     const float d = std::hypot(x - 62.0f, y - 50.0f);
                     return x >= 54.0f && d <= 24.0f && d >= 10.0f;
                 },
                 kWhite);
             c.Rect(54, 26, 62, 40, kWhite);
             c.Rect(54, 60, 62, 74, kWhite);
         }},
        {"com.familyerrands.petclinic", 5,
         [](Canvas& c) {
             c.Background({0.95f, 0.97f, 1.0f}, {0.75f, 0.85f, 0.95f});
             c.Rect(54, 28, 74, 100, {0.85f, 0.15f, 0.2f});
             c.Rect(28, 54, 100, 74, {0.85f, 0.15f, 0.2f});
         }},
        {"com.familyerrands.kickoffcup", 7,
         [](Canvas& c) {
             c.Background({0.35f, 0.8f, 0.35f}, {0.1f, 0.5f, 0.15f});
             c.Circle(64, 64, 38, kWhite);
             c.Circle(64, 64, 13, {0.1f, 0.1f, 0.1f});
             for (int k = 0; k < 5; ++k) {
                 const float a = 6.2831853f * static_cast<float>(k) / 5.0f - 1.5707963f;
                 c.Circle(64 + 30 * std::cos(a), 64 + 30 * std::sin(a), 7, {0.1f, 0.1f, 0.1f});
             }
         }},
        {"com.familyerrands.hauntedattic", 8,
         [](Canvas& c) {
             c.Background({0.3f, 0.15f, 0.4f}, {0.08f, 0.03f, 0.12f});
             c.Circle(64, 56, 28, {0.92f, 0.92f, 0.98f});
             c.Rect(36, 56, 92, 96, {0.92f, 0.92f, 0.98f});
             for (const float x : {46.0f, 64.0f, 82.0f}) {
                 c.Circle(x, 100, 9, {0.92f, 0.92f, 0.98f});
             }
             c.Circle(54, 54, 6, {0.1f, 0.05f, 0.15f});
             c.Circle(74, 54, 6, {0.1f, 0.05f, 0.15f});
         }},
    };
    return games;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-promo-folder OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir / "games", error);
    if (error) {
        std::cerr << "make-promo-folder: cannot create " << dir << ": " << error.message() << '\n';
        return 1;
    }
    // Lines separated by line feeds, no line break after the last one.
    std::string list;
    for (const Game& game : Games()) {
        const std::string line = std::string(game.id) + "_" + std::to_string(game.category);
        list += (list.empty() ? "" : "\n") + line;
        Canvas canvas;
        game.draw(canvas);
        if (!canvas.WritePng(dir / "games" / line)) {
            std::cerr << "make-promo-folder: cannot write the icon of " << game.id << '\n';
            return 1;
        }
    }
    if (!WriteText(dir / "settings.txt", kRotationSeconds) || !WriteText(dir / "games.txt", list)) {
        std::cerr << "make-promo-folder: cannot write the texts into " << dir << '\n';
        return 1;
    }
    return 0;
}
