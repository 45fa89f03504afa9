/*
 * Draws a developer panel over the running scene with ImGui: frame times, the object tree, the
 * selected object's components and the log. NoteFrame fills a ring of frame times that Draw later
 * sums and plots. Draw walks the roots through DrawNode, where a click sets m_selected, and then
 * hands that object to DrawSelected, so a new selection shows in the same frame. Edits go straight
 * into the live objects, with no copy to apply or undo. Draw has to run inside an ImGui frame,
 * since it issues widgets directly.
 */
#include "engine/window/DeveloperOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include <imgui.h>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangled name is allocated with malloc, so it is released with std::free. If demangling
    // fails, the mangled name is shown instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}

// Edits a vector in place, keeping only finite results: nothing the overlay does may put a NaN into a
// transform.
bool EditVec3(const char* label, Vec3& value) {
    // The drag works on a copy and writes three floats starting at x, so Vec3 must keep its
    // components adjacent. A non-finite result is dropped and reported as no edit, so the caller
    // skips its setter.
    Vec3 edited = value;
    if (ImGui::DragFloat3(label, &edited.x, 0.05f) && math::IsFinite(edited)) {
        value = edited;
        return true;
    }
    return false;
}

} // namespace

void DeveloperOverlay::NoteFrame(float realFrameStep) {
    // The step comes in seconds and is kept in milliseconds. A non-finite step counts as 0,
    // because one NaN in the ring would spoil the average until it was overwritten.
    m_frameMs[m_next] = std::isfinite(realFrameStep) ? realFrameStep * 1000.0f : 0.0f;
    // m_next is the slot written next, which is also the oldest sample once the ring is full.
    m_next = (m_next + 1) % kFrameHistory;
    m_count = std::min(m_count + 1, kFrameHistory);
}

void DeveloperOverlay::Draw(Runtime& runtime, ImFont* font) {
    if (!m_open) {
        return;
    }
    if (font) {
        ImGui::PushFont(font);
    }
    // A good part of the screen's width and most of its height at first; the panel can be resized (and
    // moved) within the screen after that.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The floor of 1 keeps the size positive on a tiny display. At 1920 x 1080 the limit is 1900 x
    // 1060 and the first width is 864 cut to 720; at 300 wide, the 380 minimum gives way to the
    // limit of 280.
    const ImVec2 most(std::max(screen.x - 20.0f, 1.0f), std::max(screen.y - 20.0f, 1.0f));
    const ImVec2 first(std::min(std::clamp(screen.x * 0.45f, 380.0f, 720.0f), most.x), most.y);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(first, ImGuiCond_FirstUseEver);
    // The lower bound is capped by the upper one too, so the two can't cross on a small screen.
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(240.0f, most.x), std::min(160.0f, most.y)), most);
    const float line = ImGui::GetTextLineHeightWithSpacing();
    if (ImGui::Begin("Developer (F1)", &m_open)) {
        // Every text line wraps at the panel's edge instead of running off it.
        ImGui::PushTextWrapPos(0.0f);
        float sum = 0.0f;
        for (std::size_t i = 0; i < m_count; ++i) {
            sum += m_frameMs[i];
        }
        // Adding kFrameHistory before taking 1 away keeps the index in range when m_next is 0: the
        // newest sample is then in the last slot.
        const float last = m_frameMs[(m_next + kFrameHistory - 1) % kFrameHistory];
        ImGui::Text("frame %.2f ms, average %.2f ms over %zu frames", static_cast<double>(last),
                    static_cast<double>(m_count ? sum / static_cast<float>(m_count) : 0.0f), m_count);
        // Passing m_next as the offset starts the plot at the oldest slot, so time runs left to
        // right across the ring's wrap.
        ImGui::PlotLines("##frames", m_frameMs.data(), static_cast<int>(kFrameHistory),
                         static_cast<int>(m_next), nullptr, 0.0f, 50.0f, ImVec2(-1, 3.0f * line));
        ImGui::Text("scene %s, time scale %.2f", runtime.activeSceneName().c_str(),
                    static_cast<double>(runtime.time().scale));
        if (ImGui::CollapsingHeader("Hierarchy", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("hierarchy", ImVec2(0, 14.0f * line), true);
            for (SceneObject* root : runtime.Roots()) {
                DrawNode(*root);
            }
            ImGui::EndChild();
        }
        if (SceneObject* object = m_selected.get();
            object && ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) {
            DrawSelected(*object);
        }
        if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
            // Debug lines come every frame; shown, they push everything else out of the view.
            bool debugLines = Log::Shows(Log::Level::Debug);
            if (ImGui::Checkbox("debug lines", &debugLines)) {
                Log::SetShownLevel(debugLines ? Log::Level::Debug : Log::Level::Info);
            }
            ImGui::BeginChild("log", ImVec2(0, 10.0f * line), true);
            ImGui::PushTextWrapPos(0.0f);
            const auto& lines = Log::Lines();
            // The last 200 lines shown, found from the end.
            std::size_t first = lines.size();
            for (std::size_t shown = 0; first > 0 && shown < 200; --first) {
                shown += Log::Shows(lines[first - 1].level) ? 1 : 0;
            }
            for (std::size_t i = first; i < lines.size(); ++i) {
                if (!Log::Shows(lines[i].level)) {
                    continue;
                }
                const bool error = lines[i].level == Log::Level::Error;
                const bool warning = lines[i].level == Log::Level::Warning;
                ImGui::TextColored(error     ? ImVec4(1, 0.4f, 0.4f, 1)
                                   : warning ? ImVec4(1, 0.85f, 0.3f, 1)
                                             : ImVec4(1, 1, 1, 1),
                                   "%s", lines[i].text.c_str());
            }
            // Follows new lines only while the view is already at the bottom, so scrolling up to
            // read holds its place.
            if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
                ImGui::SetScrollHereY(1.0f);
            }
            ImGui::PopTextWrapPos();
            ImGui::EndChild();
        }
        ImGui::PopTextWrapPos();
    }
    // ImGui needs End for every Begin, even when Begin returns false for a collapsed panel, so
    // this stays outside the block.
    ImGui::End();
    if (font) {
        ImGui::PopFont();
    }
}

void DeveloperOverlay::DrawNode(SceneObject& node) {
    // The node's address goes into the ID because every node uses the same widget labels.
    ImGui::PushID(&node);
    bool active = node.IsActivatedSelf();
    if (ImGui::Checkbox("##active", &active)) {
        node.SetActivated(active);
    }
    ImGui::SameLine();
    // With OpenOnArrow, a click on the name selects the node without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.children().empty()) {
        // A leaf still counts as open and pushes a tree level, so the TreePop below applies to it
        // as well.
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (m_selected.get() == &node) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (!node.IsActive()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    }
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", node.name().c_str());
    // This test must agree with the one before the push or the style stack goes out of balance;
    // the checkbox changes activation before both.
    if (!node.IsActive()) {
        ImGui::PopStyleColor();
    }
    // Asks about the last item drawn, so it has to come before the children are drawn.
    if (ImGui::IsItemClicked()) {
        m_selected = Ref<SceneObject>(&node);
    }
    if (open) {
        for (SceneObject* child : node.children()) {
            DrawNode(*child);
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DeveloperOverlay::DrawSelected(SceneObject& object) {
    ImGui::TextWrapped("%s  (tag %s)", object.Path().c_str(), object.tag().c_str());
    Transform& t = object.transform();
    Vec3 position = t.localPosition();
    // Setters run only on a real edit, so just showing an object never writes its rotation back
    // through Euler angles.
    if (EditVec3("position", position)) {
        t.SetLocalPosition(position);
    }
    Vec3 angles = t.localEuler();
    if (EditVec3("rotation", angles)) {
        t.SetLocalEuler(angles);
    }
    Vec3 scale = t.localScale();
    if (EditVec3("scale", scale)) {
        t.SetLocalScale(scale);
    }
    // A press may change the scene; it runs once the walk over the components is done.
    Button* toPress = nullptr;
    for (const auto& owned : object.components()) {
        Component& component = *owned;
        ImGui::PushID(&component);
        bool enabled = component.enabled();
        if (ImGui::Checkbox(TypeName(component).c_str(), &enabled)) {
            component.SetEnabled(enabled);
        }
        ImGui::Indent();
        // These checks are separate rather than chained, so a component matching several types
        // gets the controls of each.
        if (auto* text = dynamic_cast<Text*>(&component)) {
            ImGui::TextWrapped("text: %s", text->text.c_str());
            ImGui::Text("font size %d", text->fontSize);
        }
        if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
            ImGui::ColorEdit4("colour", &graphic->color.x);
        }
        if (auto* button = dynamic_cast<Button*>(&component)) {
            ImGui::Checkbox("pressable", &button->pressable);
            if (ImGui::Button("Press")) {
                toPress = button;
            }
        }
        if (auto* camera = dynamic_cast<Camera*>(&component)) {
            ImGui::SliderFloat("field of view", &camera->verticalFov, 1.0f, 179.0f);
        }
        if (auto* renderer = dynamic_cast<MeshDrawer*>(&component)) {
            // The colour is edited in a local and handed back through SetColor, unlike the
            // graphic's colour above, which is changed in place.
            Vec4 colour = renderer->color();
            if (ImGui::ColorEdit4("material colour", &colour.x)) {
                renderer->SetColor(colour);
            }
        }
        ImGui::Unindent();
        ImGui::PopID();
    }
    if (toPress) {
        toPress->Press();
    }
}
