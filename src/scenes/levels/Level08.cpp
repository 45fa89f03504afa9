#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/Parking.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The village street runs west from the road's end (x -500) along z = 0, 8 m wide with 3 m pavements;
// the parking area lies south of it (x -600..-550, z -50..-8), its marked bay at (-577, -40).
// The car waits at the village's entrance on the street's north lane, nosed west-south-west toward the
// parking area.
const Vec3 kCarStart{-515.0f, 0.0f, 2.0f};
// The father on the north pavement beside it, facing the car.
const Vec3 kSpawn{-515.0f, 0.0f, 5.5f};
constexpr float kSpawnHeading = 180.0f;
// The road glow in the parking area's aisle, in front of the bay: the car slows to a crawl there.
const Vec3 kCheckpoint{-577.0f, 0.0f, -31.0f};
const Vec3 kCheckpointSize{8.0f, 2.0f, 6.0f};
// The marked bay, and the glow point at its middle, inside it; their glows lie just over the bay's
// paint (0.055 m up), the point's over the bay's.
const Vec3 kBay{-577.0f, 0.03f, -40.0f};
const Vec3 kGoal{-577.0f, 0.05f, -40.0f};
const Vec3 kBaySize{7.0f, 2.0f, 5.0f};
// Where the driving step's arrow stands: on the street at the parking area's mouth, where the car
// turns in; the hand cursor leads the driver to it, and it points into the aisle.
const Vec3 kDriveArrow{-566.0f, 0.0f, -2.0f};
// The walking step's: at the bay's mouth, a few steps from where the father gets out in the glow.
const Vec3 kWalkArrow{-577.0f, 0.0f, -35.5f};

const PersonLook kTeal{Vec4(0.2f, 0.6f, 0.6f, 1), Vec4(0.25f, 0.25f, 0.3f, 1), 0.95f};
const PersonLook kOchre{Vec4(0.8f, 0.7f, 0.2f, 1), Vec4(0.3f, 0.3f, 0.45f, 1), 1.0f};
const PersonLook kPlum{Vec4(0.55f, 0.3f, 0.5f, 1), Vec4(0.2f, 0.2f, 0.22f, 1), 0.9f};

} // namespace

// A drive in the village: the road glow in the parking area slows the car and offers leaving it; park
// in the bay ("ParkingPoint") or walk into it to finish. Bystanders on the pavements must not be struck.
void BuildLevel8(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;

    if (manager.carspawan8) {
        manager.carspawan8->transform().SetPosition(kCarStart);
    }
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    spawn.transform().SetLocalEuler(Vec3(0.0f, kSpawnHeading, 0.0f));

    SceneObject& bay = Volume(runtime, root, "ParkingPoint", kBay, kBaySize);
    bay.SetTag("Glow Trigger");
    bay.Add<Parking>();
    SceneObject& goal = *root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(kGoal);

    SceneObject* checkpoint = manager.GlowCheckPoint.get();
    if (checkpoint) {
        // Level 8's own: it comes and goes with the level root.
        checkpoint->SetParent(&root);
        checkpoint->SetTag("Glow Trigger");
        checkpoint->transform().SetLocalPosition(kCheckpoint);
        BoxCollider& box = *checkpoint->Add<BoxCollider>();
        box.SetSize(kCheckpointSize);
        box.SetCenter(Vec3(0.0f, kCheckpointSize.y * 0.5f, 0.0f));
        box.SetTrigger(true);
        Marker(runtime, *checkpoint, kCheckpointSize);
        checkpoint->SetActivated(true);
    }

    // On the north pavement east of the square, in the square, on the south pavement west of the
    // parking area: none of them stands in the car's way, and none of the places they run to when scared
    // lies on the street or in the parking aisle.
    Bystander(runtime, root, "Bystander1", Vec3(-528, 0, 5.5f), -90.0f, kTeal, Vec3(-546, 0, 5.5f),
              {Vec3(-532, 0, 5.5f), Vec3(-522, 0, 14), Vec3(-554, 0, 15), Vec3(-567, 0, 19)});
    Bystander(runtime, root, "Bystander2", Vec3(-562, 0, 16), 90.0f, kOchre, Vec3(-578, 0, 13),
              {Vec3(-560, 0, 20), Vec3(-586, 0, 44), Vec3(-554, 0, 44), Vec3(-587, 0, 12)});
    Bystander(runtime, root, "Bystander3", Vec3(-612, 0, -5.5f), 90.0f, kPlum, Vec3(-600, 0, -5.5f),
              {Vec3(-616, 0, -5.5f), Vec3(-612, 0, -24), Vec3(-614, 0, -46), Vec3(-604, 0, -14)});

    // Step 1: get into the car; step 2: drive to the road glow; step 3: walk into the bay.
    if (manager.mainPlayerCar) {
        StepArrow(site, 1, kSpawn, *manager.mainPlayerCar);
    }
    if (checkpoint) {
        StepArrow(site, 2, kDriveArrow, *checkpoint);
        StepArrow(site, 3, kWalkArrow, goal);
    }
}

} // namespace scenes::levels
