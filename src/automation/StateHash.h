#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"

class Runtime;
class SceneObject;

// One number for everything a player could see or the game could branch on: the scene, the scaled clock,
// the number the runtime would draw next, every object of the scene tree (name, whether it is active,
// local position and rotation, text) and every stored setting. Two sessions that agree on it frame for
// frame played the same game; a replay that parts from its recording shows the frame it parted at.
class StateHash {
public:
    static std::uint64_t Of(Runtime& runtime);
    // Sixteen lower-case hex digits.
    static std::string Hex(std::uint64_t hash);
};

// Keeps StateHash::Of at the end of every frame it sees (drawing and audio done, objects not yet purged).
class StateHashRecorder : public FrameSystem {
public:
    explicit StateHashRecorder(Runtime& runtime) : m_runtime(runtime) {}
    void EndFrame(float frameStep) override;
    const std::vector<std::uint64_t>& hashes() const { return m_hashes; }

private:
    Runtime& m_runtime;
    std::vector<std::uint64_t> m_hashes;
};
