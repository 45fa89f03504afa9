/*
 * Runs the promotion icon. Two awaited GETs bring the rotation period and then the list; a
 * repeated step picks the next unmarked game, marks it in the settings store and points the icon's
 * picture and link at it. The settings text has to come first, because the list's sequence starts
 * the rotation with the period left in `repeatRate`. `stopShowing` pauses the steps while the
 * repeated call keeps running, and `showOnDownload` holds a show request until a download reports
 * back.
 */
#include "outreach/CrossPromo.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/animation/Animator.h"
#include "platform/http/Http.h"
#include "platform/http/HttpOptions.h"
#include "platform/http/ImageFetcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPlacement.h"

Ref<CrossPromo> CrossPromo::i;

namespace {

// Holds an index into appsText, the filtered list, not into m_entries. The shown marks share the
// store under the bare game ids; PromoList::IsPlainId wants a dot or digits alone, so no id can
// take this key.
constexpr const char* kGameToShowKey = "GameToShow";

HttpOptions PromoRequestOptions() {
    HttpOptions options;
    options.maxBodyBytes = PromoList::kMaxBodyBytes;
    return options;
}

// The box the icon is laid out in: pictures are kept at that size, however large the server sends them.
PictureBox IconBox(const Ref<Image>& icon) {
    const UiPlacement* placement = icon ? icon->object().Get<UiPlacement>() : nullptr;
    if (placement == nullptr) {
        return {CrossPromo::kIconSide, CrossPromo::kIconSide};
    }
    // Rounded up so a fractional layout size loses no pixel: 139.2 by 90.5 gives 140 by 91.
    return {static_cast<int>(std::ceil(placement->size.x)), static_cast<int>(std::ceil(placement->size.y))};
}

// Field 0 of a checked line.
std::string IdOf(const std::string& line) {
    return line.substr(0, line.find('_'));
}

} // namespace

CrossPromo::CrossPromo(const std::string& serverBaseAddress)
    : storeImagesFolderLink(serverBaseAddress + "games/") {}

void CrossPromo::OnCreate() {
    if (i && i.get() != this) {
        Destroy(object());
        return;
    }
    i = this;
    object().KeepAcrossScenes();
}

void CrossPromo::OnStart() {
    // Every run's rotation starts at the top of the list; the marks carry the progress across runs. At
    // the start rather than at creation, so the first-run defaults stay the first writes of a fresh
    // installation.
    Settings::WriteInt(kGameToShowKey, 0);
    if (i.get() != this) {
        return; // a duplicate on its way out
    }
    StartSequence(GetSettingsOfStore());
}

void CrossPromo::OnDestroy() {
    // Pictures still on their way are cancelled with the instance. The test on `i` below keeps a
    // duplicate's end from clearing the surviving instance.
    for (const auto& request : m_imageRequests) {
        request->Cancel();
    }
    m_imageRequests.clear();
    if (i.get() == this) {
        i.reset();
    }
}

Sequence CrossPromo::GetSettingsOfStore() {
    const std::shared_ptr<HttpRequest> request = co_await Http::Get(storeSettingLink, PromoRequestOptions());
    if (!request->succeeded()) {
        co_return; // no promotion in this run
    }
    const auto rate = PromoList::ParseRepeatRate(request->body());
    if (!rate) {
        Log::Warning("CrossPromo: the settings text is not a whole number; no promotion in this run");
        co_return;
    }
    repeatRate = *rate;
    StartSequence(GetListOfLinksOfImages(storeTextLink));
}

// `url` is taken by value so the coroutine keeps its own copy across the co_await, whatever
// happens to the caller's string.
Sequence CrossPromo::GetListOfLinksOfImages(std::string url) {
    const std::shared_ptr<HttpRequest> request = co_await Http::Get(url, PromoRequestOptions());
    if (!request->succeeded()) {
        co_return;
    }
    downloadedString = request->body();
    const PromoList::Result list = PromoList::Parse(downloadedString);
    m_entries = list.entries;
    if (list.refused) {
        Log::Warning("CrossPromo: the list is too large; no promotion in this run");
        co_return;
    }
    if (list.skipped > 0) {
        Log::Warning("CrossPromo: skipped " + std::to_string(list.skipped) + " malformed lines of the list");
    }
    float period = static_cast<float>(repeatRate);
    if (repeatRate <= 0) {
        Log::Warning("CrossPromo: rotation period " + std::to_string(repeatRate) + " s; rotating every " +
                     std::to_string(static_cast<int>(kFallbackRepeatRate)) + " s instead");
        period = kFallbackRepeatRate;
    }
    // The direct call shows the first game at once; the repeated call follows one period later. A
    // settings text of 30 puts the steps at 0, 30 and 60 seconds.
    ProcessTextData();
    CallEvery(&CrossPromo::ProcessTextData, period, period);
}

void CrossPromo::ProcessTextData() {
    // A marked line is passed over and the step runs again; one pass over the list and one reset of the
    // marks always reach an unmarked line, so this bound is never hit with a consistent store.
    const std::size_t bound = 2 * m_entries.size() + 2;
    // Worked case: three games, all marked, stored index 0. Passes one and two move the index to 1
    // and 2, pass three clears the marks and sets it to 0, and pass four shows the first game. The
    // bound is 8.
    for (std::size_t pass = 0; pass < bound; ++pass) {
        if (!ProcessStep()) {
            return;
        }
    }
}

bool CrossPromo::ProcessStep() {
    if (stopShowing) {
        return false;
    }
    const std::string& self = Application::identifier();
    // The running game's own line sets the category before the filter below uses it; without such
    // a line the current value stays.
    for (const PromoEntry& entry : m_entries) {
        if (entry.id == self && entry.category >= 0 && entry.category <= 9) {
            selectCategory = static_cast<Category>(entry.category);
        }
    }
    appsText.clear();
    for (const PromoEntry& entry : m_entries) {
        if (selectCategory == Category::Uncategorized ||
            (entry.category == static_cast<std::int32_t>(selectCategory) && entry.id != self)) {
            appsText.push_back(entry.line);
        }
    }
    if (appsText.empty()) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(appsText.size());
    std::int32_t index = Settings::ReadInt(kGameToShowKey);
    if (index < 0 || index >= count) {
        index = 0; // a stored index from another list
    }
    app = appsText[static_cast<std::size_t>(index)];
    appPackage = IdOf(app);
    category = app.substr(app.find('_') + 1);
    // Done on the first step that has a game to offer. It must come before GetImage, which looks
    // in the dictionary filled here; later steps reuse the same holders.
    if (allAppPackages.empty()) {
        allAppPackages = appsText;
        DownloadAllImages();
    }
    // Checked digits, at most nine: always a 32-bit value.
    std::from_chars(category.data(), category.data() + category.size(), categoryNo);

    const std::int32_t shown = Settings::ReadInt(appPackage);
    if (shown <= 0) {
        Settings::WriteInt(appPackage, shown + 1);
        imageLink = appPackage;
        appPlayStoreLink = PromoList::StoreLink(Application::platform(), appPackage, appPlayStoreLink);
        if (cpIcon) {
            if (Button* button = cpIcon->object().Get<Button>()) {
                // This step runs again for each rotation; without the clearing, a touch after
                // three rotations would run three handlers and move on three times.
                button->ClearHandlers();
                button->AddHandler([self = Ref<CrossPromo>(this)] {
                    if (self) {
                        self->OnClickListener();
                    }
                });
            }
        }
        GetImage();
        Settings::WriteInt(kGameToShowKey, index + 1 >= count ? 0 : index + 1);
        return false;
    }
    // The game is already marked. At the end of the list the marks of the games in appsText are
    // cleared for a new cycle; returning true asks ProcessTextData for another pass.
    if (index + 1 >= count) {
        for (const std::string& line : appsText) {
            Settings::WriteInt(IdOf(line), 0);
        }
        Settings::WriteInt(kGameToShowKey, 0);
    } else {
        Settings::WriteInt(kGameToShowKey, index + 1);
    }
    return true;
}

void CrossPromo::DownloadAllImages() {
    downloadedSprites.clear();
    ImageFetcher* fetcher = Services::Get<ImageFetcher>();
    if (!fetcher) {
        Log::Warning("CrossPromo: no image fetcher installed; the icon stays without pictures");
    }
    const PictureBox box = IconBox(cpIcon);
    for (std::size_t n = 0; n < allAppPackages.size(); ++n) {
        const std::string& entry = allAppPackages[n];
        // Holders are made even without a fetcher, so GetImage still finds an entry. The address
        // uses the whole line, such as "com.a.b_4", while the dictionary is keyed by the id alone,
        // "com.a.b".
        SceneObject& holder = CreateObject("Sprite " + std::to_string(n), downloadedImagesParent.get());
        Image* image = holder.Add<Image>();
        downloadedSprites.push_back(image);
        if (fetcher) {
            m_imageRequests.push_back(fetcher->Fetch(storeImagesFolderLink + entry, box, Ref<Image>(image),
                                                     [self = Ref<CrossPromo>(this)] {
                                                         if (self) {
                                                             self->Downloaded();
                                                         }
                                                     }));
        }
        imagesDictionary[IdOf(entry)] = image;
        holder.SetActivated(false);
    }
}

void CrossPromo::Downloaded() {
    if (showOnDownload) {
        ShowCrossPromotionIcon();
    }
}

void CrossPromo::CheckOnDownload() {
    if (showOnDownload && cpIcon) {
        cpIcon->object().SetActivated(true);
        stopShowing = false;
    }
}

void CrossPromo::GetImage() {
    const auto found = imagesDictionary.find(imageLink);
    if (cpIcon && found != imagesDictionary.end() && found->second) {
        cpIcon->picture = found->second->picture;
    }
}

void CrossPromo::OnClickListener() {
    // Where StoreLink hands back the old link, the text was not built from a checked id, so its
    // scheme is tested here.
    if (PromoList::IsOpenableLink(appPlayStoreLink)) {
        Application::OpenLink(appPlayStoreLink);
    } else {
        Log::Warning("CrossPromo: not opening \"" + appPlayStoreLink + "\": not a web or store link");
    }
    Settings::WriteInt(appPackage, 1);
    ProcessTextData();
}

// Shows at once when the picture holders exist, otherwise leaves the request in showOnDownload for
// Downloaded to finish. Both paths clear stopShowing, so the rotation resumes even while the icon
// waits.
void CrossPromo::ShowCrossPromotionIcon() {
    CrossPromo* self = i.get();
    if (!self) {
        return;
    }
    if (!self->downloadedSprites.empty() && self->downloadedSprites.front() && self->cpIcon) {
        self->cpIcon->picture = self->downloadedSprites.front()->picture;
        self->appPlayStoreLink =
            PromoList::StoreLink(Application::platform(), self->appPackage, self->appPlayStoreLink);
        self->cpIcon->object().SetActivated(true);
        if (Animator* animator = self->cpIcon->object().Get<Animator>()) {
            animator->SetFlag("Animate", true);
        }
    } else {
        self->showOnDownload = true;
    }
    self->stopShowing = false;
}

// Dropping showOnDownload keeps a picture that arrives later from bringing the icon back. The
// repeated call goes on, but ProcessStep returns at once while stopShowing is set.
void CrossPromo::HideCrossPromotionIcon() {
    CrossPromo* self = i.get();
    if (!self || !self->cpIcon) {
        return;
    }
    self->cpIcon->object().SetActivated(false);
    self->showOnDownload = false;
    self->stopShowing = true;
}
