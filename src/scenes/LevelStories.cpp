#include <array>

#include "scenes/GameplayParts.h"

namespace scenes {

namespace {

const std::array<std::vector<std::string>, 10> kStories = {{
    {"Wake the children, cook breakfast and serve it.",
     "Good morning! The children are still asleep. Go to their room and wake them up.",
     "Then cook breakfast in the kitchen and serve it at the table before time runs out."},
    {"Take the family to the car and drive them to town.",
     "Everyone is ready for the trip. Call the family to the car.",
     "Drive along the road to the destination and walk to the meeting point."},
    {"Go into the city and deal with the troublemakers.",
     "Something is going on in the city square. Go to the marked point and see what it is.",
     "Some townspeople want a fight. Knock one of them down, or reach the marked spot."},
    {"Pick up the package and deliver it in the city.",
     "A package waits in the hall. Pick it up, then get the address at the shop.",
     "Deliver it two blocks up the main street."},
    {"Get into the car and drive to the marked place.",
     "The car is waiting outside. Get in at the glowing gate.",
     "Follow the route line on the road until you arrive."},
    {"Take the basket and bring it to the shop.",
     "Read the shopping list in the living room, then take the basket by the door.",
     "Carry it to the shop's counter. Keep out from behind it!"},
    {"Drive out of the city, through the gate and on to the village.",
     "Get into the car at the glowing gate.",
     "Follow the route line, pass the gate and reach the marked place."},
    {"Drive through the village and park in the parking area.",
     "Get into the car and drive along the village street into the parking area. The glowing "
     "checkpoint there slows the car, and you may leave it.",
     "Park in the marked bay, or walk into it. Do not strike anyone on the way!"},
    {"Sort out the trouble in the village square.", "Go to the marked point and see what is happening.",
     "The townspeople want a fight. Knock one of them down, or reach the marked spot."},
    {"Drive the family home from the village.", "Get into the car at the glowing gate.",
     "Follow the route line, pass the gate and drive to the marked place.", "Hurry, it is getting late!"},
}};

const std::array<std::vector<std::string>, kCheckpointMessages> kMessages = {{
    {"Well done! Now go to the next marked point."},
    {"The food is ready. Serve it at the table."},
    {"Carry it carefully to the marked place."},
    {"Get into the car at the glowing gate."},
    {"Park the car in the marked spot."},
    {"Almost there! Reach the marked point."},
}};

const std::vector<std::string> kNone;

} // namespace

const std::vector<std::string>& LevelStory(int level) {
    return level >= 1 && level <= static_cast<int>(kStories.size())
               ? kStories[static_cast<std::size_t>(level - 1)]
               : kNone;
}

const std::vector<std::string>& CheckpointMessage(int number) {
    return number >= 1 && number <= kCheckpointMessages ? kMessages[static_cast<std::size_t>(number - 1)]
                                                        : kNone;
}

} // namespace scenes
