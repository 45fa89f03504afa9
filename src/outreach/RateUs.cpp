/*
 * Decides from stored settings and the clock when the rating panel opens, and handles its buttons.
 * A check tests the never flag, then the stored time, then the first-showing flag, then the hour
 * count, and saves after each write. The buttons all close the panel through LaterRate, which also
 * brings the promotion icon back.
 */
#include "outreach/RateUs.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "outreach/CrossPromo.h"
#include "outreach/PromoList.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"

Ref<RateUs> RateUs::i;

namespace {

constexpr const char* kNeverRateKey = "NeverRate";
constexpr const char* kOldDateTimeKey = "oldDateTime";
constexpr const char* kFirstTimeKey = "FirstTimeRateUs";
constexpr std::int64_t kSecondsPerHour = 3600;

// The whole text must be one decimal integer. from_chars stops at the first foreign character, so
// "17x" leaves `end` short of the text's end and gives nullopt, as do empty text and a number too
// large for 64 bits.
std::optional<std::int64_t> ParseSeconds(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Whole hours since 1970, truncated toward zero as integer division does.
std::int64_t Hours(std::int64_t seconds) {
    return seconds / kSecondsPerHour;
}

} // namespace

void RateUs::OnStart() {
    if (!i) {
        i = this;
        object().KeepAcrossScenes();
    } else if (i.get() != this) {
        Destroy(object());
    }
    if (checkRateOnStart) {
        RateSequence();
    }
}

void RateUs::OnDestroy() {
    // A later copy being destroyed must not clear the reference to the kept instance.
    if (i.get() == this) {
        i.reset();
    }
}

void RateUs::RateSequence() {
    if (Settings::ReadInt(kNeverRateKey) != 0) {
        return;
    }
    const std::int64_t now = UnixTime::Now();
    if (!Settings::Stored(kOldDateTimeKey)) {
        Settings::WriteText(kOldDateTimeKey, std::to_string(now));
        Settings::Save();
        return;
    }
    const auto old = ParseSeconds(Settings::ReadText(kOldDateTimeKey));
    if (!old) {
        // Not a time this game wrote: start the clock again, as on the first check.
        Log::Warning("RateUs: the stored prompt time is not a number; starting the clock again");
        Settings::WriteText(kOldDateTimeKey, std::to_string(now));
        Settings::Save();
        return;
    }
    // There is no return after this block, so the same check goes on to the hour test.
    if (Settings::ReadInt(kFirstTimeKey) == 0) {
        ShowRatingUnconditionally();
        Settings::WriteInt(kFirstTimeKey, 1);
        Settings::Save();
    }
    // Hour counts are compared, not elapsed seconds. With 24, a time stored at 7199 (hour 1) is
    // due from 90000 (hour 25), which is 82801 seconds later and a little under a full day.
    if (Hours(now) >= Hours(*old) + showAfterHours) {
        RatingPopup();
        Settings::WriteText(kOldDateTimeKey, std::to_string(now));
        Settings::Save();
        Log::Info("worked");
    }
}

void RateUs::CheckRating() {
    if (i) {
        i->RateSequence();
    }
}

void RateUs::ShowRatingUnconditionally() {
    if (i && i->ratePanel) {
        i->ratePanel->SetActivated(true);
    }
}

void RateUs::RatingPopup() {
    CrossPromo::HideCrossPromotionIcon();
    if (ratePanel) {
        ratePanel->SetActivated(true);
    }
}

void RateUs::LaterRate() {
    if (ratePanel) {
        ratePanel->SetActivated(false);
    }
    CrossPromo::ShowCrossPromotionIcon();
}

void RateUs::NeverRate() {
    Settings::WriteInt(kNeverRateKey, 1);
    Settings::Save();
    LaterRate();
}

void RateUs::Rate() {
    // Saves the flag and closes the panel before the link is requested.
    NeverRate();
    Application::OpenLink(PromoList::AndroidStoreLink(Application::identifier()));
}
