#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outreach/PromoList.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/ui/Image.h"

class ImageRequest;

// The promotion icon of the main menu: one other game of ours at a time, rotating every `repeatRate`
// seconds, keeping to the running game's category when the list gives it one, and remembering in the
// settings store (one key per game id) which games were shown, so every game is shown once per cycle,
// across runs. Touching the icon opens the game's store page and moves on.
//
// Lifecycle: single instance. The first one created stores itself in `i` and keeps its object across
// scenes; a later one destroys its object at the end of the frame. Each instance's OnStart sets
// "GameToShow" to 0. The icon, its
// button and animator, and the picture parent must live as long as the instance (they sit under its
// object in the game). Fetch: at OnStart the settings text, then the list, each one GET through the
// HttpClient service, awaited in a sequence of this component; either failing ends the fetch for the run
// without an icon. Pictures come through the ImageFetcher service, fitted into the icon's box (its
// layout size, else kIconSide square), so a large picture from the server costs only an icon's memory.
//
// Every field of the list is untrusted (see PromoList): lines that break the format are skipped with one
// log line per list; a rotation period of 0 or less rotates every kFallbackRepeatRate seconds instead.
// ShowCrossPromotionIcon and HideCrossPromotionIcon return at once and do nothing without an instance.
// Main thread only.
class CrossPromo : public Component {
public:
    enum class Category : std::int32_t {
        Uncategorized = 0,
        Action = 1,
        Beauty = 2,
        Parking = 3,
        Simulation = 4,
        Doctor = 5,
        HyperCasual = 6,
        Sports = 7,
        Horror = 8,
    };

    // The side of the box pictures are kept at when the icon has no layout of its own.
    static constexpr int kIconSide = 140;

    // The rotation period used when the settings text gives 0 or less.
    static constexpr float kFallbackRepeatRate = 10.0f;

    static Ref<CrossPromo> i;

    Ref<Image> cpIcon; // with a Button and, optionally, an Animator with the bool "Animate"
    std::string imageLink;
    std::string storeTextLink;
    std::string storeSettingLink;
    std::string storeImagesFolderLink;
    std::string appPlayStoreLink;
    std::string app;
    std::string appPackage;
    std::string category;
    std::vector<std::string> appsText;
    std::int32_t categoryNo = 0;
    std::int32_t imageToShow = 0; // kept for the scene data; nothing reads it
    std::int32_t repeatRate = 0;
    Category selectCategory = Category::Uncategorized;
    std::vector<std::string> allAppPackages;
    std::vector<Ref<Image>> downloadedSprites;
    std::map<std::string, Ref<Image>> imagesDictionary;
    Ref<SceneObject> downloadedImagesParent;
    std::string downloadedString;
    bool showOnDownload = false;
    bool stopShowing = false;

    // `serverBaseAddress` ends in "/"; the pictures are fetched from its "games/" folder.
    explicit CrossPromo(const std::string& serverBaseAddress = {});

    static void ShowCrossPromotionIcon();
    static void HideCrossPromotionIcon();

    void DownloadAllImages();
    void Downloaded();
    void CheckOnDownload();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // One rotation step; run by the repeated call, and by a touch of the icon.
    void ProcessTextData();

private:
    Sequence GetSettingsOfStore();
    Sequence GetListOfLinksOfImages(std::string url);
    void GetImage();
    void OnClickListener();
    bool ProcessStep(); // one pass of ProcessTextData; true when it must run again

    std::vector<PromoEntry> m_entries; // the checked lines of downloadedString
    std::vector<std::shared_ptr<ImageRequest>> m_imageRequests;
};
