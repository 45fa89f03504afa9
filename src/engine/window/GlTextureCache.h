#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct Picture;

// GL textures of the pictures being drawn, made on first use and dropped once a frame has gone by
// without the picture (or once the picture itself is gone), so a new picture at the address of an old
// one never finds the old one's texture. Pictures are immutable once shared, so a texture is made once.
// Needs its GL context current; main thread only.
class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // 0 for a missing, empty or malformed picture. Textures repeat, for scrolling offsets.
    unsigned Get(const std::shared_ptr<const Picture>& picture);
    // Ends a frame: forgets what was not asked for since the last call.
    void Sweep();
    std::size_t size() const { return m_textures.size(); }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        unsigned id = 0;
        std::uint64_t seen = 0;
    };
    std::unordered_map<const Picture*, Entry> m_textures;
    std::uint64_t m_frame = 1;
};
