/*
 * Holds the fixed texts of the game: the story pages of ten levels and the short checkpoint
 * messages. Two lookups take a number counted from 1 and return a reference to the matching list,
 * or to one shared empty list when the number is out of range, so a caller never gets an error to
 * handle. The lists are constants that last for the whole run, so a returned reference stays good
 * without a copy. They are filled while the program starts, so a static object in another source
 * file must not call the lookups from its constructor.
 */
#include <array>

#include "scenes/gameplay/GameplayParts.h"

namespace scenes {

namespace {

// Every page but the last turns by itself once typed, so it says one short thing a person reads while
// it types. The last page waits for Start: it holds all the level asks, who goes where, does what and
// with which button. The first page stays up as the level's objective line.
const std::array<std::vector<std::string>, 10> kStories = {{
    {"Wake the children, cook and serve breakfast.", "Good morning! The children are still asleep.",
     "In the children's room, press Hand at the glow to wake them. Press Hand at the kitchen stove to "
     "cook, then carry the bowl to the dining table and press Hand there to serve."},
    {"Take the family to town in the car.", "It is the family's day out in the city.",
     "Press Hand at the glow in the hall to call the family to the car. Walk out to the car, press "
     "Enter car at its glowing gate and follow the route line to the city square."},
    {"Deal with the troublemakers in the city.", "There is trouble in the city square.",
     "Walk to the glow in the square and press Hand. Then knock a troublemaker down with Punch and "
     "Kick, or reach the marked spot. In the school yard, never touch the teacher!"},
    {"Pick up the package and deliver it.", "A package is waiting for you in the hall.",
     "Walk over the package in the hall to pick it up. The city shop's counter gives you the address: "
     "take it two blocks up the main street. Keep out from behind the counter!"},
    {"Drive the car to the school.", "The car is parked by the pond.",
     "Walk to the car and press Enter car at its glowing gate. Follow the route line across the city "
     "to the school's gate and arrive there by car."},
    {"Take the basket to the city shop.", "Time for the shopping.",
     "Press Hand at the glow by the living room's low table to read the list. Walk past the basket by "
     "the front door to take it, then carry it to the city shop's counter. Keep out from behind it!"},
    {"Drive out of the city to the village.", "Today you drive to the village.",
     "Press Enter car at the car's glowing gate on the drive. Follow the route line out of the city, "
     "along the country road, through the gate and up the ramp to the marked place."},
    {"Park the car in the village parking area.", "The car waits on the village street.",
     "Press Enter car at its glowing gate and drive along the street into the parking area, where a "
     "glow slows the car. Park in the marked bay. Do not strike anyone on the way!"},
    {"Sort out the trouble in the village square.", "There is trouble in the village square.",
     "Walk to the glow in the square and press Hand. Then knock a troublemaker down with Punch and "
     "Kick, or carry the food to the marked spot."},
    {"Drive the family home from the village.", "Hurry, it is getting late!",
     "Press Enter car at the car's glowing gate by the square. Follow the route line along the country "
     "road, through the gate and across the city to the house's drive."},
}};

// The row order is the numbering: message 1 is the first row. More rows than kCheckpointMessages
// do not compile, but fewer do, and leave empty lists at the end.
const std::array<std::vector<std::string>, kCheckpointMessages> kMessages = {{
    {"Well done! Now go to the next marked point."},
    {"The food is ready. Serve it at the table."},
    {"Carry it carefully to the marked place."},
    {"Get into the car at the glowing gate."},
    {"Park the car in the marked spot."},
    {"Almost there! Reach the marked point."},
}};

// A named constant because the lookups return references: a list made inside them would be gone by
// the time the caller read it.
const std::vector<std::string> kNone;

} // namespace

const std::vector<std::string>& LevelStory(int level) {
    // The range is tested while the level is still signed. Level 1 reads index 0 and level 10
    // index 9; level 0 would turn into a huge index after the cast, and the array's [] does not
    // check it.
    return level >= 1 && level <= static_cast<int>(kStories.size())
               ? kStories[static_cast<std::size_t>(level - 1)]
               : kNone;
}

const std::vector<std::string>& CheckpointMessage(int number) {
    // The limit is the constant that also sizes kMessages, so the test and the array cannot drift
    // apart.
    return number >= 1 && number <= kCheckpointMessages ? kMessages[static_cast<std::size_t>(number - 1)]
                                                        : kNone;
}

} // namespace scenes
