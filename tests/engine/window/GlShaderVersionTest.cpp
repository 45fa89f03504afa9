/*
 * Checks that WithVersionHeader swaps a leading desktop core header for the ES one when the
 * dialect is Es30, leaves other sources as they are, and that this build reports Core33.
 */
#include "engine/window/GlShaderVersion.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* source;
    GlDialect dialect;
    // Null where the header is to be swapped; the loop then builds the expected text itself.
    const char* expected;
};

// Ends without a newline, since the source's own line ending stays behind the replaced header.
constexpr const char* kEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            "precision highp sampler2D;\nprecision highp sampler2DShadow;";

TEST(GlShaderVersionTest, TheHeaderFollowsTheDialect) {
    const std::string es = kEs;
    const Case cases[] = {
        {"#version 330 core\nvoid main() {}\n", GlDialect::Core33, "#version 330 core\nvoid main() {}\n"},
        {"#version 330 core\nvoid main() {}\n", GlDialect::Es30, nullptr},
        {"#version 330 core\r\nvoid main() {}\n", GlDialect::Es30, nullptr},
        {"#version 330 core", GlDialect::Es30, nullptr},
        // Not the header the renderer writes: left for the compiler to refuse or accept.
        {"#version 330 compatibility\nvoid main() {}\n", GlDialect::Es30,
         "#version 330 compatibility\nvoid main() {}\n"},
        {"#version 330 corex\n", GlDialect::Es30, "#version 330 corex\n"},
        {"void main() {}\n", GlDialect::Es30, "void main() {}\n"},
        {"", GlDialect::Es30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = c.source;
        // Cuts the 17 characters of the core header, so a source going on with "\r\nvoid main()
        // {}\n" keeps its carriage return after the ES lines.
        const std::string expected = c.expected ? std::string(c.expected)
                                                : es + source.substr(std::string("#version 330 core").size());
        EXPECT_EQ(WithVersionHeader(source, c.dialect), expected);
    }
}

TEST(GlShaderVersionTest, TheWindowBuildSpeaksTheCoreProfile) {
    EXPECT_EQ(BuildGlDialect(), GlDialect::Core33);
}

} // namespace
