/*
 * Keeps the list of full-screen cards and banners, closes cards on a click, the back key or the
 * end of their countdown, and draws what is up. BeginFrame sets the clock that all countdowns are
 * measured by and does the closing; EndFrame repaints cards whose number has changed and draws.
 * Closing runs through one method, which removes the card, tells its owner and then uncovers the
 * game. Callbacks and pause hooks may call back in here, so the code holds no reference into the
 * card list across them.
 */
#include "engine/ads/OfflineAdDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/OfflineAdArt.h"
#include "platform/Application.h"
#include "platform/Overlay.h"
#include "platform/Runtime.h"

namespace {

// The close control in card pixels: a box in the top-right corner.
constexpr int kCloseSize = 52;
// With this margin the box spans 576 to 628 across and 12 to 64 down on a 640 x 360 card. Drawing
// and click test both work it out from these constants and must stay in step.
constexpr int kCloseMargin = 12;

} // namespace

const char* OfflineAdDisplay::KindName(CardKind kind) {
    switch (kind) {
    case CardKind::Interstitial:
        return "interstitial";
    case CardKind::Rewarded:
        return "rewarded";
    case CardKind::AppOpen:
        return "app-open";
    case CardKind::Video:
        return "video";
    }
    return "card";
}

// Ids start at 1, which leaves 0 free to mean that nothing was shown. A negative or non-finite
// `closeAfter` becomes 0, a card that never closes by itself. The countdown starts from the time
// of the latest BeginFrame.
std::uint64_t OfflineAdDisplay::ShowCard(CardKind kind, std::string unit, double closeAfter,
                                         ClosedCallback onClosed) {
    if (!m_cards.empty()) {
        return 0;
    }
    Card card;
    card.info.id = m_nextId++;
    card.info.kind = kind;
    card.info.unit = std::move(unit);
    card.shownAt = m_now;
    card.closeAfter = std::isfinite(closeAfter) ? std::max(0.0, closeAfter) : 0.0;
    card.onClosed = std::move(onClosed);
    Refresh(card);
    m_cards.push_back(std::move(card));
    // Read before Cover, whose hooks may already have taken the card away.
    const std::uint64_t id = m_cards.back().info.id;
    // Last: the pause hooks may show or close cards themselves.
    Cover(true);
    return id;
}

// Does nothing to the list for an unknown id; uncovering again is harmless, as Cover acts only on
// a change.
void OfflineAdDisplay::RemoveCard(std::uint64_t id) {
    std::erase_if(m_cards, [id](const Card& c) { return c.info.id == id; });
    if (m_cards.empty()) {
        Cover(false);
    }
}

// Tells the runtime only when the state changes, so the pause hooks don't fire twice for one card.
// Without a current runtime it does nothing.
void OfflineAdDisplay::Cover(bool covered) {
    if (Runtime* runtime = Runtime::Current(); runtime && runtime->covered() != covered) {
        runtime->SetCovered(covered);
    }
}

// Returns 0 both for a countdown that has run out and for a card without one, so callers that care
// must look at closeAfter as well.
double OfflineAdDisplay::SecondsLeft(const Card& card) const {
    if (card.closeAfter <= 0.0) {
        return 0.0;
    }
    return std::max(0.0, card.closeAfter - (m_now - card.shownAt));
}

// The callback is moved out and the card erased before the call, so the owner finds no card up and
// can show the next one at once. That is also why the list is tested again afterwards: with a new
// card up the game stays covered.
void OfflineAdDisplay::Close(std::size_t index, bool completed) {
    ClosedCallback callback = std::move(m_cards[index].onClosed);
    m_cards.erase(m_cards.begin() + static_cast<std::ptrdiff_t>(index));
    if (callback) {
        callback(completed);
    }
    // After the owner has heard of the close: the game comes back to the front with its news queued.
    if (m_cards.empty()) {
        Cover(false);
    }
}

bool OfflineAdDisplay::CloseTop(CloseHow how) {
    if (m_cards.empty()) {
        return false;
    }
    const Card& top = m_cards.back();
    bool completed = false;
    switch (how) {
    case CloseHow::CloseControl:
        // A card without a countdown closes as not completed here, since it has no end to reach.
        completed = top.closeAfter > 0.0 && SecondsLeft(top) <= 0.0;
        break;
    case CloseHow::Complete:
        completed = true;
        break;
    case CloseHow::Skip:
        completed = false;
        break;
    }
    Close(m_cards.size() - 1, completed);
    return true;
}

std::uint64_t OfflineAdDisplay::AddBanner(std::string unit, BannerSize size, BannerPosition position,
                                          bool visible) {
    BannerInfo info{m_nextId++, std::move(unit), size, position, visible};
    // Only the picture is clamped; `info` keeps the size asked for, and EndFrame stretches the
    // picture to it.
    Picture picture(std::clamp(size.width, 1, 4096), std::clamp(size.height, 1, 512));
    OfflineAdArt::DrawBanner(picture, info.id, info.unit);
    m_bannerPictures.push_back({info.id, std::move(picture)});
    m_banners.push_back(std::move(info));
    return m_banners.back().id;
}

void OfflineAdDisplay::SetBannerVisible(std::uint64_t id, bool visible) {
    for (BannerInfo& banner : m_banners) {
        if (banner.id == id) {
            banner.visible = visible;
        }
    }
}

// Info and picture live in two lists joined by id, so both must drop it.
void OfflineAdDisplay::RemoveBanner(std::uint64_t id) {
    std::erase_if(m_banners, [id](const BannerInfo& b) { return b.id == id; });
    std::erase_if(m_bannerPictures, [id](const BannerPicture& b) { return b.id == id; });
}

std::vector<OfflineAdDisplay::CardInfo> OfflineAdDisplay::cards() const {
    std::vector<CardInfo> out;
    for (const Card& card : m_cards) {
        CardInfo info = card.info;
        // Worked out for the copy; the stored info doesn't keep this field up to date.
        info.secondsLeft = SecondsLeft(card);
        out.push_back(std::move(info));
    }
    return out;
}

void OfflineAdDisplay::BannerRect(BannerSize size, BannerPosition position, int screenWidth, int screenHeight,
                                  float& x, float& y) {
    BannerCorner(size, position, screenWidth, screenHeight, x, y);
}

void OfflineAdDisplay::Refresh(Card& card) {
    // Rounding up shows 5 for 4.2 seconds left and reaches 0 only when the time is up. The card is
    // repainted only when this number changes, not every frame.
    const int seconds = static_cast<int>(std::ceil(SecondsLeft(card)));
    if (seconds == card.drawnSeconds && !card.picture.empty()) {
        return;
    }
    card.drawnSeconds = seconds;
    Picture& p = card.picture;
    if (p.empty()) {
        p = Picture(kCardWidth, kCardHeight);
    }
    // The card's id picks the game, and -1 hides the counter on cards without a countdown.
    OfflineAdArt::DrawCard(p, card.info.id, KindName(card.info.kind), card.info.unit,
                           card.closeAfter > 0.0 ? seconds : -1,
                           {p.width - kCloseSize - kCloseMargin, kCloseMargin, kCloseSize});
}

bool OfflineAdDisplay::ClickedCloseControl() const {
    Runtime* runtime = Runtime::Current();
    // The game beneath gets no input while a card covers it; the card reads what was sampled.
    if (!runtime || !runtime->sampledInput().pointerDown[0]) {
        return false;
    }
    const float sw = static_cast<float>(Application::screenWidth());
    const float sh = static_cast<float>(Application::screenHeight());
    // Pointer positions count from the bottom left; card pixels from the top left.
    const Vec2 pointer = runtime->sampledInput().pointerPosition;
    // The card is stretched over the screen, so the pointer is scaled back to card pixels. On a
    // 1280 x 720 screen, (1204, 644) becomes (602, 38), the middle of the close box.
    const float cardX = pointer.x / sw * kCardWidth;
    const float cardY = (sh - pointer.y) / sh * kCardHeight;
    const float closeX = static_cast<float>(kCardWidth - kCloseSize - kCloseMargin);
    return cardX >= closeX && cardX <= closeX + kCloseSize && cardY >= kCloseMargin &&
           cardY <= kCloseMargin + kCloseSize;
}

bool OfflineAdDisplay::CloseControlAvailable(const Card& card) const {
    return card.closeAfter <= 0.0 || SecondsLeft(card) <= 0.0;
}

void OfflineAdDisplay::BeginFrame(double realTime) {
    // Set first, because every countdown check below reads it.
    m_now = realTime;
    if (!m_cards.empty() && ClickedCloseControl()) {
        CloseTop(CloseHow::CloseControl);
    }
    Runtime* runtime = Runtime::Current();
    // The key is taken before the countdown is checked, so a card that can't close yet still keeps
    // it from the game. Swapping the two tests would let it through.
    if (!m_cards.empty() && runtime && runtime->TakeBackKey() && CloseControlAvailable(m_cards.back())) {
        CloseTop(CloseHow::CloseControl);
    }
    // Cards whose time is up close completed; a callback may show or remove cards, so walk by id.
    for (;;) {
        auto due = std::find_if(m_cards.begin(), m_cards.end(), [this](const Card& c) {
            // The first test keeps out cards without a countdown, whose seconds left are 0 as
            // well.
            return c.closeAfter > 0.0 && SecondsLeft(c) <= 0.0;
        });
        if (due == m_cards.end()) {
            break;
        }
        Close(static_cast<std::size_t>(due - m_cards.begin()), true);
    }
}

void OfflineAdDisplay::EndFrame(float /*frameStep*/) {
    const int sw = Application::screenWidth();
    const int sh = Application::screenHeight();
    for (const BannerInfo& banner : m_banners) {
        if (!banner.visible) {
            continue;
        }
        for (const BannerPicture& picture : m_bannerPictures) {
            if (picture.id == banner.id) {
                float x = 0.0f;
                float y = 0.0f;
                BannerRect(banner.size, banner.position, sw, sh, x, y);
                Overlay::DrawSystemPicture(picture.picture, {x, y, static_cast<float>(banner.size.width),
                                                             static_cast<float>(banner.size.height)});
            }
        }
    }
    // Cards come after the banners so that they cover them, and each is brought up to date just
    // before it is drawn.
    for (Card& card : m_cards) {
        Refresh(card);
        Overlay::DrawSystemPicture(card.picture,
                                   {0.0f, 0.0f, static_cast<float>(sw), static_cast<float>(sh)});
    }
}

// Null when no card is up. The pointer leads into the card list, so use it before any card is
// shown or closed.
const Picture* OfflineAdDisplay::topCardPicture() const {
    return m_cards.empty() ? nullptr : &m_cards.back().picture;
}
