/*
 * Paints the enabled canvases of the UI tree into ImGui's background draw list once a frame.
 * EndFrame opens the ImGui frame, picks the root canvases and sorts them; for each it paints the
 * canvas's own object, then Walk goes down through the children, passing every object's layout
 * frame on to the next level. Paint turns one frame into pixels and draws the object's image, map
 * and text in that order, so the text ends up on top. Layout runs bottom-up and ImGui top-down, so
 * m_screenHeight must be set before anything is painted.
 */
#include "engine/window/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/headless/UiPointer.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/ImGuiLayer.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/render/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Channels are clamped before scaling, since tints multiplied together can leave 0 to 1; NaN and
// infinity become 0. For example 0.5 gives 127.5, rounded to 128.
ImU32 Colour(const Vec4& c) {
    auto byte = [](float v) {
        return static_cast<ImU32>(
            std::lround((std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f) * 255.0f));
    };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A canvas below another one is reached by Walk from its root, so listing it as a root too would
// paint it twice. A disabled canvas above counts as well, which keeps everything under it
// unpainted.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* up = object.parent(); up; up = up->parent()) {
        if (up->Get<Canvas>()) {
            return true;
        }
    }
    return false;
}

// The button whose tint reaches this graphic: one on the same object that targets it, or targets
// nothing in particular.
const Button* ButtonTinting(const Graphic& graphic) {
    for (const Button* button : graphic.object().GetAll<Button>()) {
        if (!button->tintTarget || button->tintTarget.get() == &graphic) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

void UiPainter::EndFrame(float frameStep) {
    const ApplicationState& app = m_runtime.application();
    // The ImGui frame has to be open before its draw list is fetched below. ImGui needs a time
    // step above zero, so the caller's step stands in when the real one is zero.
    m_layer.BeginFrame(app.screenWidth, app.screenHeight,
                       m_runtime.time().realFrameStep > 0.0f ? m_runtime.time().realFrameStep : frameStep,
                       m_runtime.input());
    m_painted = 0;
    m_screenHeight = static_cast<float>(std::max(app.screenHeight, 1));
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : m_runtime.FindComponents<Canvas>()) {
        if (canvas->enabled() && !HasCanvasAbove(canvas->object())) {
            canvases.push_back(canvas);
        }
    }
    // Stable, so canvases with equal drawOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->drawOrder < b->drawOrder; });
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->scaleFactor();
        const UiPlacement::Frame root = UiPlacement::Root(canvas->rect());
        Paint(canvas->object(), root, scale, list);
        Walk(canvas->object(), root, scale, list);
    }
    m_textures.Sweep();
}

void UiPainter::PaintTurned(const SceneObject& node, Vec2 low, Vec2 high, float fill, float turn,
                            unsigned texture, unsigned colour, ImDrawList& list) const {
    const UiPlacement* rect = node.Get<UiPlacement>();
    // The pivot is taken from the whole rectangle, not the filled part, so a gauge turns about the
    // same point whatever its fill. Without a placement it is the centre.
    const Vec2 pivot = low + (high - low) * (rect ? rect->pivot : Vec2(0.5f));
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // Counter-clockwise on the canvas, whose y runs up; ImGui's runs down.
    auto corner = [&](float x, float y) {
        const Vec2 d = Vec2(x, y) - pivot;
        // A quarter turn (c = 0, s = 1) takes an offset of (10, 0) to (0, 10): from right of the
        // pivot to above it. Turning happens before the flip in y, otherwise the direction would
        // be reversed.
        const Vec2 turned = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        return ImVec2(turned.x, m_screenHeight - turned.y);
    };
    const float right = low.x + (high.x - low.x) * fill;
    const ImVec2 a = corner(low.x, high.y);
    const ImVec2 b = corner(right, high.y);
    const ImVec2 d = corner(right, low.y);
    const ImVec2 e = corner(low.x, low.y);
    if (texture != 0u) {
        // The texture is cut at the same fraction as the quad, so a partial fill crops the picture
        // instead of squeezing it. Corners and texture coordinates both go round from the top left
        // and must stay in step.
        list.AddImageQuad(ImGuiLayer::TextureHandle(texture), a, b, d, e, ImVec2(0.0f, 0.0f),
                          ImVec2(fill, 0.0f), ImVec2(fill, 1.0f), ImVec2(0.0f, 1.0f), colour);
    } else {
        list.AddQuadFilled(a, b, d, e, colour);
    }
}

void UiPainter::Walk(const SceneObject& node, const UiPlacement::Frame& parent, float scale,
                     ImDrawList& list) {
    for (const SceneObject* child : node.children()) {
        const Canvas* nested = child->Get<Canvas>();
        // Skipping the child skips its whole subtree, as the recursion happens only below.
        if (!child->IsActive() || (nested && !nested->enabled())) {
            continue;
        }
        const UiPlacement::Frame frame = UiPlacement::Descend(*child, parent);
        Paint(*child, frame, scale, list);
        Walk(*child, frame, scale, list);
    }
}

void UiPainter::Paint(const SceneObject& node, const UiPlacement::Frame& frame, float scale,
                      ImDrawList& list) {
    // Canvas units to ImGui's pixels, which run from the top left.
    const Vec2 low = frame.drawn.min * scale;
    const Vec2 high = frame.drawn.max * scale;
    // Written as a negated test so that NaN edges are rejected too; the sum catches infinite ones.
    // Only this object is left out: Walk still visits its children.
    if (!(high.x > low.x && high.y > low.y) || !std::isfinite(low.x + low.y + high.x + high.y)) {
        return;
    }
    const ImVec2 topLeft(low.x, m_screenHeight - high.y);
    const ImVec2 bottomRight(high.x, m_screenHeight - low.y);

    if (const Image* image = node.Get<Image>(); image && image->enabled()) {
        Vec4 colour = image->color;
        if (const Button* button = ButtonTinting(*image)) {
            colour *= button->tint();
            // Held by the pointer, or by whatever else holds it (a gamepad's pedal, the driver): the
            // player sees the press either way.
            if (button->held() || (m_pointer && m_pointer->IsPressed(*button))) {
                // Alpha is multiplied by 1, so a press darkens the button without making it more
                // transparent.
                colour *= Vec4(Vec3(kPressedShade), 1.0f);
            }
        }
        if (colour.a > 0.0f) {
            const float fill = image->Fill();
            const unsigned texture = image->HasPicture() ? m_textures.Get(image->picture) : 0u;
            const float turn = std::isfinite(image->rotation) ? glm::radians(image->rotation) : 0.0f;
            if (turn != 0.0f) {
                PaintTurned(node, low, high, fill, turn, texture, Colour(colour), list);
            } else {
                // Fill cuts from the right: a 200 pixel wide image with fill 0.25 covers its left
                // 50 pixels.
                const ImVec2 right(topLeft.x + (bottomRight.x - topLeft.x) * fill, bottomRight.y);
                if (texture != 0u) {
                    list.AddImage(ImGuiLayer::TextureHandle(texture), topLeft, right, ImVec2(0.0f, 0.0f),
                                  ImVec2(fill, 1.0f), Colour(colour));
                } else {
                    list.AddRectFilled(topLeft, right, Colour(colour));
                }
            }
            ++m_painted;
        }
    }

    if (const MapView* map = node.Get<MapView>(); map && m_maps && map->Shown()) {
        if (const unsigned texture = m_maps->MapTexture(*map)) {
            // GL keeps the bottom row first.
            list.AddImage(ImGuiLayer::TextureHandle(texture), topLeft, bottomRight, ImVec2(0.0f, 1.0f),
                          ImVec2(1.0f, 0.0f));
            list.AddRect(topLeft, bottomRight, Colour(Vec4(1.0f, 1.0f, 1.0f, 0.9f)), 0.0f, 0, 3.0f);
            ++m_painted;
        }
    }

    const Text* text = node.Get<Text>();
    // Returns from the whole function, so anything to be painted whether or not there is text
    // belongs above this point.
    if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0.0f || !m_layer.font()) {
        return;
    }
    const ImFont* font = m_layer.font();
    const float pixels = static_cast<float>(std::max(text->fontSize, 1)) * scale;
    const float width = bottomRight.x - topLeft.x;
    // Word-wrapped lines, each placed by the alignment on its own.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* cursor = text->text.data();
    const char* const end = cursor + text->text.size();
    while (cursor < end) {
        const char* lineEnd = std::find(cursor, end, '\n');
        // An empty line skips the wrap search and is still stored, so "a\n\nb" gives three lines
        // with a blank one between. The scale passed is the drawn size relative to the font's own
        // size.
        const char* wrap = cursor == lineEnd
                               ? cursor
                               : font->CalcWordWrapPositionA(pixels / font->FontSize, cursor, lineEnd, width);
        if (wrap == cursor && cursor < lineEnd) {
            wrap = cursor + 1; // a word wider than the box: at least one character a line, never a stall
        }
        const char* next = wrap;
        // Spaces at a wrap are swallowed so that the next line does not start indented.
        while (next < lineEnd && *next == ' ') {
            ++next;
        }
        // The line break is consumed only once the whole line has been used up; after a wrap in
        // mid-line the rest is handled by the next pass.
        if (next == lineEnd && lineEnd < end) {
            ++next; // past the line break
        }
        lines.push_back({cursor, wrap, font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, cursor, wrap).x});
        cursor = next;
    }
    const float lineHeight = pixels;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The alignment values run row by row, three to a row: 5 gives column 2 and row 1, right and
    // middle. Reordering the enum would break this.
    const int column = static_cast<int>(text->alignment) % 3; // left, centre, right
    const int row = static_cast<int>(text->alignment) / 3;    // upper, middle, lower
    float y = row == 0   ? topLeft.y
              : row == 1 ? (topLeft.y + bottomRight.y - blockHeight) * 0.5f
                         : bottomRight.y - blockHeight;
    for (const Line& line : lines) {
        const float x = column == 0   ? topLeft.x
                        : column == 1 ? (topLeft.x + bottomRight.x - line.width) * 0.5f
                                      : bottomRight.x - line.width;
        // Only the drawn position is rounded; y keeps its fraction, so rounding errors do not add
        // up over many lines.
        list.AddText(font, pixels, ImVec2(std::round(x), std::round(y)), Colour(text->color), line.begin,
                     line.end);
        y += lineHeight;
    }
    ++m_painted;
}
