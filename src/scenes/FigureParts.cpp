/*
 * Builds a blocky human figure out of primitive meshes under a body object and makes the keyframe
 * clips that move it. Build creates the object tree through Part, while Swing and Hold produce key
 * lists that MakeClip binds to paths such as "Figure/ArmL". Those paths repeat the names given in
 * Build, so a part renamed in one place must be renamed in the other.
 */
#include "scenes/art/FigureParts.h"

#include <string>
#include <utility>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"

namespace scenes::figure {

// `at` places the new object in its parent's space, while `center` shifts only the mesh away from
// that object's origin, which is the point it turns about. Callers reach the object through the
// returned mesh to hang further parts on it.
MeshDrawer& Part(Runtime& runtime, SceneObject& parent, const char* name, MeshDrawer::Shape shape,
                 const Vec3& at, const Vec3& size, const Vec3& center,
                 const std::shared_ptr<Material>& look) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    MeshDrawer& mesh = *object.Add<MeshDrawer>();
    mesh.shape = shape;
    mesh.size = size;
    mesh.center = center;
    mesh.SetMaterial(look);
    return mesh;
}

SceneObject& Build(Runtime& runtime, SceneObject& body, const Vec4& skin, const Vec4& shirt,
                   const Vec4& trousers) {
    const auto face = Material::Make(body.name() + " skin", skin);
    const auto top = Material::Make(body.name() + " shirt", shirt);
    const auto legs = Material::Make(body.name() + " trousers", trousers);
    using Shape = MeshDrawer::Shape;

    SceneObject& figure = runtime.CreateObject("Figure", &body);
    // On the body, not the figure: a figure knocked over or jumping leaves its shadow on the ground.
    if (!body.Get<BlobShadow>()) {
        body.Add<BlobShadow>();
    }
    // The box spans 0.84 to 1.46 in height (1.15 plus or minus 0.31), so the shoulders at 1.42 and
    // the hips at 0.85 lie just inside it and the limbs show no gap.
    Part(runtime, figure, "Body", Shape::Box, Vec3(0, 1.15f, 0), Vec3(0.44f, 0.62f, 0.26f), Vec3(0), top);
    SceneObject& head =
        Part(runtime, figure, "Head", Shape::Sphere, Vec3(0, 1.63f, 0), Vec3(0.3f), Vec3(0), face).object();
    // A face in front and hair behind: which way a figure faces reads at a glance, from behind too.
    const auto dark = Material::Make(body.name() + " eyes", Vec4(0.08f, 0.07f, 0.07f, 1.0f));
    const auto hair = Material::Make(body.name() + " hair", Vec4(0.25f, 0.16f, 0.1f, 1.0f));
    const auto shoes = Material::Make(body.name() + " shoes", Vec4(0.15f, 0.14f, 0.14f, 1.0f));
    Part(runtime, head, "EyeL", Shape::Sphere, Vec3(-0.055f, 0.03f, 0.13f), Vec3(0.05f), Vec3(0), dark);
    Part(runtime, head, "EyeR", Shape::Sphere, Vec3(0.055f, 0.03f, 0.13f), Vec3(0.05f), Vec3(0), dark);
    Part(runtime, head, "Nose", Shape::Box, Vec3(0.0f, -0.01f, 0.15f), Vec3(0.04f, 0.05f, 0.05f), Vec3(0),
         face);
    Part(runtime, head, "Hair", Shape::Box, Vec3(0.0f, 0.06f, -0.06f), Vec3(0.31f, 0.22f, 0.2f), Vec3(0),
         hair);
    // Limbs hang from their joints: the shape sits below the object's origin, so a turn swings it.
    Part(runtime, figure, "ArmL", Shape::Capsule, Vec3(-0.29f, 1.42f, 0), Vec3(0.12f, kArmLength, 0.12f),
         Vec3(0, -kArmLength * 0.5f, 0), top);
    Part(runtime, figure, "ArmR", Shape::Capsule, Vec3(0.29f, 1.42f, 0), Vec3(0.12f, kArmLength, 0.12f),
         Vec3(0, -kArmLength * 0.5f, 0), top);
    // The shoe is a child of the leg and swings with it. Its centre lies 0.04 above the leg's
    // lower end, half its 0.08 height, so the sole is level with that end.
    for (const auto& [name, side] : {std::pair{"LegL", -0.11f}, std::pair{"LegR", 0.11f}}) {
        SceneObject& leg = Part(runtime, figure, name, Shape::Capsule, Vec3(side, 0.85f, 0),
                                Vec3(0.16f, kLegLength, 0.16f), Vec3(0, -kLegLength * 0.5f, 0), legs)
                               .object();
        // Shoes point the way the figure walks.
        Part(runtime, leg, "Shoe", Shape::Box, Vec3(0.0f, -kLegLength + 0.04f, 0.05f),
             Vec3(0.13f, 0.08f, 0.24f), Vec3(0), shoes);
    }
    return figure;
}

// One full swing about `base`. With period 1, a 30 degree `a`, phase -1 and a zero base, the keys
// are -30, 30, -30; phase 1 gives the mirror image for the opposite limb. First and last keys
// match, so a loop has no jump.
Keys Swing(float period, const Vec3& a, float phase, const Vec3& base) {
    return {{0.0f, base + a * phase}, {period * 0.5f, base - a * phase}, {period, base + a * phase}};
}

Keys Hold(float period, const Vec3& value) {
    return {{0.0f, value}, {period, value}};
}

AnimationClip MakeClip(const char* name, float period, ClipKeys keys, AnimationClip::WrapMode wrap) {
    // A track without keys is held at zero, so each clip drives all six tracks and a limb left out
    // is set to its rest pose.
    const auto orHold = [period](Keys k) { return k.empty() ? Hold(period, Vec3(0.0f)) : std::move(k); };
    AnimationClip clip(name, wrap);
    clip.Position("Figure", orHold(std::move(keys.figurePosition)))
        .RotationEuler("Figure", orHold(std::move(keys.figureRotation)))
        .RotationEuler("Figure/ArmL", orHold(std::move(keys.armL)))
        .RotationEuler("Figure/ArmR", orHold(std::move(keys.armR)))
        .RotationEuler("Figure/LegL", orHold(std::move(keys.legL)))
        .RotationEuler("Figure/LegR", orHold(std::move(keys.legR)));
    clip.SetLength(period);
    return clip;
}

} // namespace scenes::figure
