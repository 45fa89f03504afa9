#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/animation/AnimationClip.h"
#include "platform/render/MeshDrawer.h"

class Material;
class Runtime;
class SceneObject;

// The greybox figure every person of the game is made of, and the pieces its clips are made from.
namespace scenes::figure {

using Keys = std::vector<std::pair<float, Vec3>>;

inline constexpr float kHeight = 1.8f;
inline constexpr float kBodyRadius = 0.3f;
// Where the limbs' far ends sit below their joints, in the figure's units.
inline constexpr float kArmLength = 0.62f;
inline constexpr float kLegLength = 0.86f;

// A child of `parent` drawn as `shape`.
MeshDrawer& Part(Runtime& runtime, SceneObject& parent, const char* name, MeshDrawer::Shape shape,
                 const Vec3& at, const Vec3& size, const Vec3& center, const std::shared_ptr<Material>& look);

// A "Figure" child of `body` about 1.8 m tall (times the body's scale), feet at the origin, facing +Z,
// holding "Head", "Body", "ArmL", "ArmR", "LegL" and "LegR"; the limbs pivot at the shoulder and hip.
SceneObject& Build(Runtime& runtime, SceneObject& body, const Vec4& skin, const Vec4& shirt,
                   const Vec4& trousers);

// A swing between +a and -a and back over `period`, starting at `phase` (+1 or -1), around `base`.
Keys Swing(float period, const Vec3& a, float phase = 1.0f, const Vec3& base = Vec3(0.0f));
Keys Hold(float period, const Vec3& value);

// Every clip animates the same six properties, so a cross-fade never leaves a limb where another clip put
// it: the figure's position and turn, and the turn of each limb. An empty list holds the rest pose.
struct ClipKeys {
    Keys figurePosition, figureRotation, armL, armR, legL, legR;
};
AnimationClip MakeClip(const char* name, float period, ClipKeys keys,
                       AnimationClip::WrapMode wrap = AnimationClip::WrapMode::Loop);

} // namespace scenes::figure
