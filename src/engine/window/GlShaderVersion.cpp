#include "engine/window/GlShaderVersion.h"

namespace {

constexpr std::string_view kCoreHeader = "#version 330 core";
// High precision everywhere: the world's positions are metres far from the origin, and the sky and the
// fog compare depths that medium precision would band.
constexpr std::string_view kEsHeader = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "precision highp int;\n"
                                       "precision highp sampler2D;\n"
                                       "precision highp sampler2DShadow;";

} // namespace

GlDialect BuildGlDialect() {
#if defined(__EMSCRIPTEN__)
    return GlDialect::Es30;
#else
    return GlDialect::Core33;
#endif
}

std::string WithVersionHeader(std::string_view source, GlDialect dialect) {
    if (dialect == GlDialect::Core33 || source.substr(0, kCoreHeader.size()) != kCoreHeader) {
        return std::string(source);
    }
    const std::string_view rest = source.substr(kCoreHeader.size());
    // Only a whole first line is the header ("#version 330 compatibility" is not ours to rewrite).
    if (!rest.empty() && rest.front() != '\n' && rest.front() != '\r') {
        return std::string(source);
    }
    return std::string(kEsHeader) + std::string(rest);
}
