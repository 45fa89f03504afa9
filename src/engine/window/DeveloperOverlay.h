#pragma once

#include <array>
#include <cstddef>

#include "platform/Ref.h"
#include "platform/SceneObject.h"

class Runtime;
struct ImFont;

// The developer overlay, toggled with F1 in the window: the frame time (last, average and a graph), the
// scene hierarchy with active flags (switchable), the selected object's transform and components with
// the fields the overlay knows, and the log. Drawn with Dear ImGui windows after the frame's overlay
// pass, so it lies on top of everything, in a reading-size font (not the game's button font) on a panel
// sized to the screen and resizable, with its text wrapped at the panel's edge. Main thread, inside an
// ImGui frame.
class DeveloperOverlay {
public:
    static constexpr std::size_t kFrameHistory = 120;

    // Records the frame's real step; called once a frame whether or not the overlay shows.
    void NoteFrame(float realFrameStep);
    // `font` is the overlay's text font (ImGui's current font when null).
    void Draw(Runtime& runtime, ImFont* font = nullptr);

    bool open() const { return m_open; }
    void Toggle() { m_open = !m_open; }
    SceneObject* selected() const { return m_selected.get(); }
    void Select(SceneObject* object) { m_selected = Ref<SceneObject>(object); }

private:
    void DrawNode(SceneObject& node);
    void DrawSelected(SceneObject& object);

    bool m_open = false;
    Ref<SceneObject> m_selected;
    std::array<float, kFrameHistory> m_frameMs{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
};
