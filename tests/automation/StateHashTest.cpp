/*
 * Checks that hashing a running game's state is repeatable, that a setting, an active flag, a tiny
 * move and a random draw each change the hash, and that undoing a change restores it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "automation/StateHash.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "support/HeadlessGame.h"

namespace {

// The hash must see each thing a replay has to agree on, and nothing must change it but a change.
TEST(StateHash, PartsOnEachKindOfChangeAndOnlyThen) {
    HeadlessGame game;
    game.Play("wait 1.1\n");
    Runtime& runtime = game.runtime();
    Transform& yes = runtime.FindPath("Canvas/container/Yes")->transform();
    // Saved so the undo can put back the exact value; subtracting the 0.001 again could round
    // differently and give another hash.
    const Vec3 where = yes.localPosition();
    const std::uint64_t before = StateHash::Of(runtime);
    EXPECT_EQ(StateHash::Of(runtime), before) << "hashing changed the state";

    const struct {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"a stored setting", [] { Settings::WriteInt("stateHashProbe", 1); },
         [] { Settings::Forget("stateHashProbe"); }},
        {"an object switched off", [&] { runtime.FindPath("Canvas/container")->SetActivated(false); },
         [&] { runtime.FindPath("Canvas/container")->SetActivated(true); }},
        {"an object moved", [&] { yes.SetLocalPosition(where + Vec3(0.001f, 0.0f, 0.0f)); },
         [&] { yes.SetLocalPosition(where); }},
        {"a random number drawn", [&] { runtime.random().Unit(); }, nullptr},
    };
    // The hash the next case starts from. A random draw cannot be taken back, so that case has no
    // undo and its hash becomes the new base.
    std::uint64_t last = before;
    for (const auto& c : cases) {
        c.change();
        const std::uint64_t changed = StateHash::Of(runtime);
        EXPECT_NE(changed, last) << c.what;
        if (c.undo) {
            c.undo();
            EXPECT_EQ(StateHash::Of(runtime), last) << c.what << " undone";
        } else {
            last = changed;
        }
    }
    // The leading zero must be kept, giving 16 digits for 64 bits.
    EXPECT_EQ(StateHash::Hex(0x0123456789abcdefull), "0123456789abcdef");
}

} // namespace
