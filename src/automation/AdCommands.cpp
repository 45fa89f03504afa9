/*
 * Adds console commands to the scripted driver that pause and resume the app, close the ad on
 * screen, ask for a rewarded ad and print the advertising state. The commands look up the manager
 * and the offline ad display afresh on each run, so they can be registered before either exists.
 * Problems are reported through the driver's Error, and the handlers return true in that case too.
 */
#include "automation/AdCommands.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "automation/ScriptedDriver.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/RecordingOverlaySurface.h"
#include "outreach/AdsInappManager.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

namespace {

// The cast gives nullptr when another kind of network is registered, and a null service stays null
// through it, so callers have a single case to test.
OfflineAdDisplay* Screen() {
    auto* offline = dynamic_cast<OfflinePrimaryAdNetwork*>(Services::Get<PrimaryAdNetwork>());
    return offline ? offline->display().get() : nullptr;
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// An empty slot and an ad that exists but has not loaded are told apart, since a pending or failed
// load can leave the object in place.
std::string Slot(const std::shared_ptr<InterstitialAd>& ad) {
    return !ad ? "empty" : ad->IsLoaded() ? "loaded" : "not loaded";
}
std::string Slot(const std::shared_ptr<RewardedAd>& ad) {
    return !ad ? "empty" : ad->IsLoaded() ? "loaded" : "not loaded";
}
// For the banner and app-open slots, where the output tells just whether the manager holds an
// object.
template <class T> std::string Held(const std::shared_ptr<T>& ad) {
    return ad ? "held" : "empty";
}

// Lists which of the manager's two overlay pictures the surface has recorded, in draw order and
// separated by spaces; a picture drawn twice is listed twice.
std::string Overlay(const AdsInappManager& manager) {
    auto* surface = dynamic_cast<RecordingOverlaySurface*>(Services::Get<OverlaySurface>());
    if (!surface) {
        return "(not recorded)";
    }
    std::string drawn;
    for (const auto& draw : surface->draws()) {
        // Pictures are recognised by address, not by content, so this needs the manager that did
        // the drawing; a copy of it would match nothing. Other pictures get a null name and are
        // skipped.
        const char* name = draw.picture == &manager.LoadingAd       ? "LoadingAd"
                           : draw.picture == &manager.NoAdAvailable ? "NoAdAvailable"
                                                                    : nullptr;
        if (name) {
            drawn += drawn.empty() ? name : std::string(" ") + name;
        }
    }
    return drawn.empty() ? "none" : drawn;
}

void PrintManager(std::ostream& out, const AdsInappManager& m) {
    // One "ads name = value" line for each field, under the field's own name, so a script's output
    // can be searched for it. A renamed field needs its string changed by hand.
    auto line = [&out](const char* name, const std::string& value) {
        out << "ads " << name << " = " << value << '\n';
    };
    line("isPrimaryInitialized", Bool(m.isPrimaryInitialized));
    line("isSecondaryInitialized", Bool(m.isSecondaryInitialized));
    line("interstitial", Slot(m.interstitial));
    line("interstitial2", Slot(m.interstitial2));
    line("interstitial3", Slot(m.interstitial3));
    line("isInterstitial1Loading", Bool(m.isInterstitial1Loading));
    line("isInterstitial2Loading", Bool(m.isInterstitial2Loading));
    line("isInterstitial3Loading", Bool(m.isInterstitial3Loading));
    line("isSecondaryInterstitialLoaded", Bool(m.isSecondaryInterstitialLoaded));
    line("isSecondaryInterstitialLoading", Bool(m.isSecondaryInterstitialLoading));
    line("bannerView", Held(m.bannerView));
    line("bannerView2", Held(m.bannerView2));
    line("isBannerShowing", Bool(m.isBannerShowing));
    line("primaryBannerRefreshMultiplier", std::to_string(m.primaryBannerRefreshMultiplier));
    line("appOpenAd", Held(m.appOpenAd));
    line("appOpenAd2", Held(m.appOpenAd2));
    line("isShowingAd", Bool(m.isShowingAd));
    line("isShowingAd2", Bool(m.isShowingAd2));
    line("showAppOpenAd", Bool(m.showAppOpenAd));
    line("rewardedAd", Slot(m.rewardedAd));
    line("isLoadingRewarded", Bool(m.isLoadingRewarded));
    line("isSecondaryRewardedLoaded", Bool(m.isSecondaryRewardedLoaded));
    line("isSecondaryRewardedLoading", Bool(m.isSecondaryRewardedLoading));
    line("isWaitingForRewarded", Bool(m.isWaitingForRewarded));
    line("isWaitingForNoAdAvailable", Bool(m.isWaitingForNoAdAvailable));
    line("isDisplayingAd", Bool(m.isDisplayingAd));
    line("userGrantedReward", Bool(m.userGrantedReward));
    line("sName", m.sName);
    line("overlay", Overlay(m));
}

void PrintScreen(std::ostream& out, const OfflineAdDisplay& screen) {
    const auto cards = screen.cards();
    out << "ads cards = " << cards.size() << '\n';
    for (const auto& card : cards) {
        std::ostringstream left;
        // Rounds up, so 4.2 seconds prints as 5 and 0 appears only when no time is left. The
        // stream writes a whole double as "5", where std::to_string would give "5.000000".
        left << std::ceil(card.secondsLeft);
        out << "ads card " << OfflineAdDisplay::KindName(card.kind) << " " << card.unit << " = " << left.str()
            << " s left\n";
    }
    for (const auto& banner : screen.banners()) {
        out << "ads banner " << banner.unit << " = " << (banner.visible ? "visible " : "hidden ")
            << BannerPositionName(banner.position) << " " << banner.size.width << "x" << banner.size.height
            << '\n';
    }
}

} // namespace

void AddAdCommands(ScriptedDriver& driver) {
    // The handlers keep this pointer, so the driver must outlive the commands it holds.
    ScriptedDriver* d = &driver;
    driver.AddCommand("app-pause", [d](const std::string&) {
        d->host().runtime().SetAppPaused(true);
        return true;
    });
    driver.AddCommand("app-resume", [d](const std::string&) {
        d->host().runtime().SetAppPaused(false);
        return true;
    });
    struct Close {
        const char* name;
        OfflineAdDisplay::CloseHow how;
    };
    // One handler serves three commands that differ only in how the top ad is closed; "ad-skip",
    // for example, calls CloseTop with Skip. The entry is captured by value because the loop
    // variable is gone by the time a command runs.
    for (const Close c : {Close{"ad-close", OfflineAdDisplay::CloseHow::CloseControl},
                          Close{"ad-complete", OfflineAdDisplay::CloseHow::Complete},
                          Close{"ad-skip", OfflineAdDisplay::CloseHow::Skip}}) {
        driver.AddCommand(c.name, [d, c](const std::string&) {
            OfflineAdDisplay* screen = Screen();
            if (!screen) {
                d->Error(std::string(c.name) + ": the offline ad networks are not installed");
            } else if (!screen->CloseTop(c.how)) {
                d->Error(std::string(c.name) + ": no ad is on screen");
            } else {
                d->host().RunFrame(); // the networks answer in the next frame
            }
            return true;
        });
    }
    driver.AddCommand("ad-rewarded", [d](const std::string& rest) {
        if (!AdsInappManager::instance) {
            d->Error("ad-rewarded: there is no advertising manager");
        } else {
            // The rest of the command line is passed on unchanged. No frame is run here, unlike
            // after closing an ad, so a script must advance frames itself to see later effects.
            AdsInappManager::instance->FetchAndCheckRewardedAd(rest);
        }
        return true;
    });
    driver.AddCommand("ads", [d](const std::string&) {
        if (!AdsInappManager::instance) {
            d->Error("ads: there is no advertising manager");
        } else {
            PrintManager(d->out(), *AdsInappManager::instance);
        }
        // Printed whether or not there is a manager, so cards and banners can be inspected without
        // one. With other networks installed this part is left out without an error.
        if (const OfflineAdDisplay* screen = Screen()) {
            PrintScreen(d->out(), *screen);
        }
        return true;
    });
}
