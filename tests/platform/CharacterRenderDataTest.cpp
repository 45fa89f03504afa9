/*
 * Checks, without a screen, what emitters, labels and skinned meshes report for drawing. Each test
 * starts its own headless host, adds components to new objects, sets their fields and reads back
 * the playing state or the box around them. The emitter's state also depends on the host's clock,
 * so the test runs frames between its checks.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkinnedMeshDrawer.h"
#include "platform/render/TextLabel.h"

namespace {

TEST(CharacterRenderData, EmitterPlaysForItsDurationUnlessLooping) {
    HeadlessHost host;
    auto* sparks = host.runtime().CreateObject("Sparks").Add<ParticleEmitter>();
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->duration = 0.5f;
    sparks->Play();
    // Two runs of 0.3 seconds straddle the 0.5 second duration: still playing at 0.3, stopped by
    // 0.6.
    host.RunFor(0.3);
    EXPECT_TRUE(sparks->IsPlaying());
    host.RunFor(0.3);
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->loop = true;
    sparks->Play();
    // Four times the duration, so only the loop flag can keep it playing.
    host.RunFor(2.0);
    EXPECT_TRUE(sparks->IsPlaying());
    sparks->object().SetActivated(false);
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->radius = 2.0f;
    // The radius reaches both ways from the centre: 2 gives a box 4 wide on each axis.
    EXPECT_EQ(sparks->localBounds().size(), Vec3(4.0f));
}

TEST(CharacterRenderData, LabelBoundsGrowWithTheTextAndSkinnedMeshesKeepTheirShape) {
    HeadlessHost host;
    SceneObject& head = host.runtime().CreateObject("Head");
    head.transform().SetPosition({0, 2, 0});
    auto* label = head.Add<TextLabel>();
    EXPECT_TRUE(label->worldBounds().empty);
    label->text = "Dad";
    label->characterSize = 0.2f;
    const Bounds b = label->worldBounds();
    // Three characters at a size of 0.2 come to a width of 0.6.
    EXPECT_NEAR(b.size().x, 0.6f, 1e-5f);
    EXPECT_NEAR(b.center().y, 2.0f, 1e-5f);

    auto* skin = host.runtime().CreateObject("Skin").Add<SkinnedMeshDrawer>();
    skin->boneCount = 40;
    skin->size = Vec3(0.5f, 1.8f, 0.3f);
    EXPECT_NEAR(skin->worldBounds().size().y, 1.8f, 1e-5f);
}

} // namespace
