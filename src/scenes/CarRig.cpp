#include "scenes/gameplay/CarRig.h"

#include <array>
#include <string>

#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "player/CarFollowCamera.h"
#include "scenes/FlowWidgets.h"
#include "scenes/gameplay/HudLayout.h"

namespace scenes {

namespace {

// The shell's box, metres: the body rides this far above the road on its springs.
const Vec3 kShell{1.5f, 0.8f, 4.2f}; // narrower than the track: the tyres show
constexpr float kShellBottom = 0.35f;

MeshDrawer& Look(Runtime& runtime, SceneObject& parent, const char* name, MeshDrawer::Shape shape,
                 const Vec3& position, const Vec3& size, const std::shared_ptr<Material>& material) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    MeshDrawer& drawer = *object.Add<MeshDrawer>();
    drawer.shape = shape;
    drawer.size = size;
    drawer.SetMaterial(material);
    return drawer;
}

// The route's look: light chevrons pointing along the line on a blue band, one per metre of route.
std::shared_ptr<const Picture> Chevrons() {
    constexpr int kSize = 32;
    auto picture = std::make_shared<Picture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // u (x) runs along the route, v (y) across it: a "V" whose tip points forward.
            const int across = std::abs(y - kSize / 2);
            const int band = (x - across + kSize) % kSize;
            const bool chevron = band >= kSize / 2 && band < kSize / 2 + 7;
            std::uint8_t* p = picture->Pixel(x, y);
            p[0] = chevron ? 255 : 40;
            p[1] = chevron ? 255 : 140;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return picture;
}

} // namespace

void BuildRouteAndMap(Runtime& runtime, LevelManager& manager) {
    auto path = Material::Make("path_mat", Vec4(1.0f));
    path->texture = Chevrons();
    path->SetTextureScale(Material::kMainTexture, Vec2(0.5f, 1.0f));
    Resources::Register("material/path_mat", path);

    LineDrawer* line = nullptr;
    if (SceneObject* route = manager.PathDraw.get()) {
        // The route runs from the car: the guide rides on it, a little above its origin (which is on the
        // road) so that the guide's ray down finds the road under it.
        if (SceneObject* car = manager.mainPlayerCar.get()) {
            route->SetParent(car, false);
            route->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        }
        line = route->Get<LineDrawer>() ? route->Get<LineDrawer>() : route->Add<LineDrawer>();
        line->worldSpace = true;
        line->alongGround = true;
        line->width = 1.2f;
        line->color = Vec4(1.0f);
    }
    SceneObject* mapObject = manager.MiniMap.get();
    if (mapObject == nullptr) {
        return;
    }
    // Shown by switching its canvas on; the object itself stays active.
    mapObject->SetActivated(true);
    Canvas& canvas = *mapObject->Add<Canvas>();
    canvas.drawOrder = 1;
    canvas.SetEnabled(false);
    SceneObject& view = runtime.CreateObject("MapView", mapObject);
    hud::Put(view, hud::kMiniMap);
    MapView& map = *view.Add<MapView>();
    map.follow = manager.mainPlayerCar;
    map.route = line;
    map.span = 140.0f;
}

void BuildCarRig(Runtime& runtime, LevelManager& manager) {
    SceneObject* car = manager.mainPlayerCar.get();
    SceneObject* shell = manager.playerCar.get();
    if (car == nullptr || shell == nullptr) {
        return;
    }
    // On the drive beside the house, facing the street.
    car->transform().SetPosition(Vec3(16.0f, 0.0f, 0.0f));

    RigidBody& body = *car->Add<RigidBody>();
    body.SetMass(1000.0f);
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.8f);
    body.SetKinematic(true);

    car->Add<BlobShadow>()->size = Vec2(kShell.x + 0.5f, kShell.z + 0.7f);
    const auto paint = Material::Make("CarPaint", Vec4(0.85f, 0.2f, 0.15f, 1.0f));
    const auto glass = Material::Make("CarGlass", Vec4(0.55f, 0.7f, 0.85f, 1.0f));
    const auto rubber = Material::Make("CarTyre", Vec4(0.12f, 0.12f, 0.13f, 1.0f));
    const float middle = kShellBottom + kShell.y * 0.5f;
    if (SceneObject* chassis = shell->FindChild("Chassis")) {
        MeshDrawer& drawer = *chassis->Add<MeshDrawer>();
        drawer.size = kShell;
        drawer.center = Vec3(0.0f, middle, 0.0f);
        drawer.SetMaterial(paint);
        Look(runtime, *chassis, "Cabin", MeshDrawer::Shape::Box,
             Vec3(0.0f, kShellBottom + kShell.y + 0.3f, -0.3f), Vec3(1.3f, 0.6f, 2.2f), glass);
    }
    if (SceneObject* collider = shell->FindChild("BodyCollider")) {
        BoxCollider& box = *collider->Add<BoxCollider>();
        box.SetSize(kShell);
        box.SetCenter(Vec3(0.0f, middle, 0.0f));
    }

    VehicleController& controller = *car->Add<VehicleController>();
    // Springs meet the shell at its bottom; at rest the tyres stand on the road under the car's origin.
    controller.wheelHeight = 0.54f;
    controller.wheelRadius = 0.35f;
    controller.suspensionRest = 0.3f;
    const std::array<const char*, VehicleController::kWheels> names{"WheelFL", "WheelFR", "WheelRL",
                                                                    "WheelRR"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SceneObject& wheel = runtime.CreateObject(names[i], shell);
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * controller.halfTrack;
        wheel.transform().SetLocalPosition(
            Vec3(x, controller.wheelRadius, i < 2 ? controller.frontAxle : controller.rearAxle));
        // A cylinder stands along Y; the tyre's axle runs along X.
        MeshDrawer& tyre = Look(runtime, wheel, "Tyre", MeshDrawer::Shape::Cylinder, Vec3(0.0f),
                                Vec3(0.7f, 0.3f, 0.7f), rubber);
        tyre.transform().SetLocalEuler(Vec3(0.0f, 0.0f, 90.0f));
        controller.wheelModels[i] = &wheel;
    }
    controller.engineRunning = false;
    controller.canControl = false;
    controller.SetEnabled(false);

    if (SceneObject* cameraObject = manager.vehicleCamera.get()) {
        cameraObject->SetTag("MainCamera");
        cameraObject->Add<Camera>();
        CarFollowCamera& follow = *cameraObject->Add<CarFollowCamera>();
        follow.target = car;
        follow.distance = 8.0f;
        follow.height = 3.5f;
        // Quick enough that within about a second of a turn the camera is behind the car again.
        follow.rotationDamping = 6.0f;
        follow.heightDamping = 2.0f;
        follow.sightHeight = 1.0f; // the top of the body
        cameraObject->transform().SetPosition(car->transform().position() + Vec3(0.0f, 3.5f, -8.0f));
        controller.chaseCamera = cameraObject;
    }

    // The pedals and the steering: shown with the car's controls, hidden by switching off this canvas.
    if (SceneObject* canvasObject = manager.vehicleCanvas.get()) {
        if (SceneObject* controls = manager.carControll.get()) {
            canvasObject->SetParent(controls);
        }
        canvasObject->SetActivated(true);
        Canvas& canvas = *canvasObject->Add<Canvas>();
        canvas.drawOrder = 1;
        controller.touchCanvas = canvasObject;
        controller.throttleButton =
            &hud::Lay(PushButton(runtime, canvasObject, "Throttle", "Gas"), hud::kThrottle, kGoColour);
        controller.brakeButton =
            &hud::Lay(PushButton(runtime, canvasObject, "Brake", "Brake"), hud::kBrake, kStopColour);
        controller.leftButton = &hud::Lay(PushButton(runtime, canvasObject, "SteerLeft", "<"),
                                          hud::kSteerLeft, kPlainColour, kHeadingFont);
        controller.rightButton = &hud::Lay(PushButton(runtime, canvasObject, "SteerRight", ">"),
                                           hud::kSteerRight, kPlainColour, kHeadingFont);
    }
}

} // namespace scenes
