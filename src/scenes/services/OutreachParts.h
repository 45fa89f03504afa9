#pragma once

#include <string>

class CrossPromo;
class PopUpManager;
class RateUs;
class Rating;
class Runtime;

// The scene data of the outreach single instances, each a root object of its own with its canvas and
// widgets below it, so the widgets live exactly as long as the component. Built in the splash scene
// (CreateSingleInstanceManagers) and by tests; a second build makes copies that remove themselves.
namespace scenes {

// "CrossPromo": the promotion icon "CrossPromo/cpIcon" (inactive until shown) and the picture holders'
// parent "CrossPromo/DownloadedImages". The settings text, list and pictures come from `serverBase`
// (ending in "/"): settings.txt, games.txt and games/<line>.
CrossPromo& BuildCrossPromo(Runtime& runtime, const std::string& serverBase);

// "RateUsCanvas": the kept rate prompt, checking at its start when `checkOnStart`; its panel
// "RateUsCanvas/RatePanel" with the buttons Later, Never and Rate.
RateUs& BuildRatePrompt(Runtime& runtime, bool checkOnStart);

// "RateUsCheck": a copy of the prompt in a screen's scene that runs the timing rule at that scene's start
// and opens the kept prompt's panel; it removes itself at the end of its first frame.
RateUs& BuildRateCheck(Runtime& runtime);

// "RatingCanvas": the star panel "RatingCanvas/RatePanel" with Stars/Star1..Star5, RateButton (with its
// scale pulse) and Close.
Rating& BuildRatingPanel(Runtime& runtime);

// "PopupCanvas": the pop-up layer "PopupCanvas/PopUp" and its window "PopupCanvas/PopUp/Quitcontainer"
// (opening animation from scale 0) with Heading, Message, OK, Yes, No, RateYes and RateNever.
PopUpManager& BuildPopups(Runtime& runtime);

} // namespace scenes
