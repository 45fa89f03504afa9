#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class Runtime;

// Writes a window session as a script of the driver: the lines the window tells (input, pauses, screen
// size) in the order they came, with `frames N` for the frames between them, `expect-hash` once a
// second and at the end, and `quit`. Every line is flushed with its frame, so a crash keeps what came
// before it. Replayed with --play on the same seed and data folder, the script gives the same state
// hash frame for frame.
class SessionRecorder {
public:
    static constexpr int kFramesPerCheck = 60;

    bool Open(const std::string& file);
    // The header: how to replay (the session's seed and frame step), and the wall clock it started at.
    void Begin(std::uint32_t seed, float frameStep, std::int64_t startSeconds);
    // A line the window told, for the frame about to run.
    void Note(const std::string& line) { m_pending.push_back(line); }
    // After each frame the window ran.
    void FrameRan(Runtime& runtime);
    // The session ended (the frames already ran); the last check and `quit`.
    void End(Runtime& runtime);

private:
    void WriteFrames();

    std::ofstream m_file;
    std::vector<std::string> m_pending;
    long long m_frames = 0; // run since the last line written
    long long m_sinceCheck = 0;
};
