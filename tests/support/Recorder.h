#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

// A component that writes "<name>.<hook>" into a shared list for every hook it receives, so tests can
// assert the exact order of calls.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* calls, std::string label = {})
        : m_calls(calls), m_label(std::move(label)) {}

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnDestroy() override { Note("destroy"); }

    void Note(const std::string& what) {
        m_calls->push_back((m_label.empty() ? name() : m_label) + "." + what);
    }

private:
    std::vector<std::string>* m_calls;
    std::string m_label;
};
