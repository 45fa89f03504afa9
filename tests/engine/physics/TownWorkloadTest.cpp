/*
 * Runs the same town simulation twice, once on a bare physics world and once as scene objects
 * under the headless frame loop, and compares tick, trigger and near-check counts with those an
 * external Python script prints. The script runs first, and its output becomes a map of expected
 * values that both runs share. Counts must match exactly, with no tolerance.
 */
#include "support/TownWorkload.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Services.h"
#include "support/TownScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct TownCase {
    int count;
    int frames;
};

// Runs the reference script and reads its key=value pairs.
std::map<std::string, long long> Reference(const TownCase& c, int warmup) {
    // The quotes keep a script path containing spaces as one shell argument.
    std::ostringstream command;
    command << "python3 '" << FE_TOWN_REFERENCE << "' " << c.count << ' ' << c.frames << ' ' << warmup
            << " --same-tick";
    // Stays empty if the pipe cannot be opened or nothing usable is printed; the test's check for
    // two required keys then stops it.
    std::map<std::string, long long> values;
    FILE* pipe = popen(command.str().c_str(), "r");
    if (pipe == nullptr) {
        return values;
    }
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    std::istringstream words(output);
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        // Words with a decimal point are skipped, because stoll would silently cut 2.5 down to 2.
        if (eq != std::string::npos && word.find('.') == std::string::npos) {
            values[word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
        }
    }
    return values;
}

class TownWorkloadTest : public ::testing::TestWithParam<TownCase> {};

TEST_P(TownWorkloadTest, CountsMatchTheAnalyticReference) {
    // The reference script ships with the tests: without it the counts would go unchecked.
    ASSERT_TRUE(std::filesystem::exists(FE_TOWN_REFERENCE)) << "no reference script at " << FE_TOWN_REFERENCE;
    constexpr int kWarmup = 60;
    const TownCase c = GetParam();
    auto expected = Reference(c, kWarmup);
    ASSERT_TRUE(expected.count("trigger_events") && expected.count("near_checks"))
        << "reference gave no counts";

    // On the bare world, poses set directly.
    {
        BulletPhysicsWorld world;
        TownWorkload town(world, c.count);
        town.RunFrames(kWarmup);
        town.RunFrames(c.frames);
        EXPECT_EQ(town.ticks(), expected["physics_ticks"]);
        // Without this, a run in which nothing triggers could pass by matching zero with zero.
        EXPECT_GT(expected["trigger_events"], 0);
        EXPECT_EQ(town.counts().entered, expected["entered"]);
        EXPECT_EQ(town.counts().exited, expected["exited"]);
        EXPECT_EQ(town.counts().triggerEvents(), expected["trigger_events"]);
        EXPECT_EQ(town.counts().nearChecks, expected["near_checks"]);
    }
    // As scene objects with components under the headless runtime's frame loop, as the benchmark runs.
    auto world = std::make_shared<BulletPhysicsWorld>();
    Services::Install<PhysicsWorld>(world);
    {
        // The inner scope destroys the town and then the host while the world they use is still
        // alive and installed.
        HeadlessHost host(1.0f / 60.0f);
        host.runtime().AddSystem(*world);
        TownScene town(host.runtime(), c.count);
        host.RunFrames(kWarmup + c.frames);
        EXPECT_EQ(town.counts().ticks, expected["physics_ticks"]);
        EXPECT_EQ(town.counts().entered, expected["entered"]);
        EXPECT_EQ(town.counts().exited, expected["exited"]);
        EXPECT_EQ(town.counts().nearChecks, expected["near_checks"]);
    }
    // Services outlive the test, so the world is taken out again before the next case.
    Services::Install<PhysicsWorld>(nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShortRuns, TownWorkloadTest,
                         ::testing::Values(TownCase{100, 900}, TownCase{500, 500}, TownCase{2000, 240}),
                         [](const auto& info) {
                             // A test name cannot start from the bare number here: 500 becomes
                             // N500. Names must be unique, so each case needs its own count.
                             std::string name = std::to_string(info.param.count);
                             return name.insert(0, 1, 'N');
                         });

} // namespace
