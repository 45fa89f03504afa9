#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/Parking.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

const LevelSchema& Level8Schema() {
    static const LevelSchema kSchema{.places = {"car", "checkpoint", "bay", "goal"},
                                     .sizes = {"checkpoint", "bay"},
                                     .looks = {"teal", "ochre", "plum"},
                                     .arrowGoals = {"car", "checkpoint", "bay"},
                                     .people = {"bystanders"}};
    return kSchema;
}

// A drive in the village: the road glow in the parking area slows the car and offers leaving it; park
// in the bay ("ParkingPoint") or walk into it to finish. Bystanders on the pavements must not be struck.
void BuildLevel8(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    const LevelData& data = site.data;

    if (manager.carspawan8) {
        manager.carspawan8->transform().SetPosition(data.Place("car"));
    }
    PlaceSpawn(site);

    SceneObject& bay = Volume(runtime, root, "ParkingPoint", data.Place("bay"), data.Size("bay"));
    bay.SetTag("Glow Trigger");
    bay.Add<Parking>();
    SceneObject& goal = *root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(data.Place("goal"));

    SceneObject* checkpoint = manager.GlowCheckPoint.get();
    if (checkpoint) {
        // Level 8's own: it comes and goes with the level root.
        checkpoint->SetParent(&root);
        checkpoint->SetTag("Glow Trigger");
        checkpoint->transform().SetLocalPosition(data.Place("checkpoint"));
        const Vec3 size = data.Size("checkpoint");
        BoxCollider& box = *checkpoint->Add<BoxCollider>();
        box.SetSize(size);
        box.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
        box.SetSensor(true);
        Marker(runtime, *checkpoint, size);
        checkpoint->SetActivated(true);
    }

    for (const PersonPlacement& person : data.People("bystanders")) {
        Bystander(runtime, root, person.name, person.at, person.heading, person.look, person.spot,
                  person.away, person.refuges);
    }
    StepArrows(site, {{"car", manager.mainPlayerCar.get()}, {"checkpoint", checkpoint}, {"bay", &goal}});
}

} // namespace scenes::levels
