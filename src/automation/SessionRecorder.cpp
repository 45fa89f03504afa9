/*
 * Turns a running session into a script by holding told lines back until the frame they were told
 * for has run. FrameRan then writes the count of earlier frames and those lines, and starts a new
 * count, so a replay feeds each line before the same frame. Open comes first, then Begin, then
 * FrameRan after every frame, and End last.
 */
#include "automation/SessionRecorder.h"

#include "automation/ScriptedDriver.h"
#include "automation/StateHash.h"
#include "platform/Runtime.h"

bool SessionRecorder::Open(const std::string& file) {
    m_file.open(file, std::ios::out | std::ios::trunc);
    return static_cast<bool>(m_file);
}

void SessionRecorder::Begin(std::uint32_t seed, float frameStep, std::int64_t startSeconds) {
    m_file << ScriptedDriver::kRecordingHeader << ": family-errands --play FILE --seed " << seed
           << " --frame-step " << frameStep << " --data-dir (a copy of the folder it began with)\n"
           << "clock " << startSeconds << '\n';
    m_file.flush();
}

void SessionRecorder::WriteFrames() {
    if (m_frames > 0) {
        m_file << "frames " << m_frames << '\n';
        m_frames = 0;
    }
}

void SessionRecorder::FrameRan(Runtime& runtime) {
    if (!m_pending.empty()) {
        // The lines came before this frame, which ran on them.
        WriteFrames();
        for (const std::string& line : m_pending) {
            m_file << line << '\n';
        }
        m_pending.clear();
    }
    ++m_frames;
    if (++m_sinceCheck >= kFramesPerCheck) {
        // The count goes out first, so a replay has run this very frame when it compares hashes.
        WriteFrames();
        m_file << "expect-hash " << StateHash::Hex(StateHash::Of(runtime)) << '\n';
        m_sinceCheck = 0;
    }
    m_file.flush();
}

void SessionRecorder::End(Runtime& runtime) {
    // Lines told after the last frame (the close itself) change nothing the game saw.
    m_pending.clear();
    WriteFrames();
    m_file << "expect-hash " << StateHash::Hex(StateHash::Of(runtime)) << '\n' << "quit\n";
    m_file.flush();
}
