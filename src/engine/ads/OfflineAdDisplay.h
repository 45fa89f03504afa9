#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Picture.h"
#include "platform/ads/AdTypes.h"

// The screen of the offline ad networks, shared by both so that "the ad on top" means the same to each:
// full-screen cards (an ad shown over the game with a countdown and a close control) and the banners.
// Add it as a frame system: BeginFrame closes cards whose time is up and handles a click on the close
// control and the back key; EndFrame draws banners, then cards bottom to top, above every game drawing.
// A card up takes the back key from the game, as a phone's full-screen ad does: the key closes the card
// once its close control is available (a card without a countdown, or one whose countdown has run out),
// and does nothing before.
//
// A card up covers the game as an ad's own screen does on a phone, where it sends the game to the
// background: the first card up tells the current runtime it is covered (Runtime::SetCovered: the app
// pause hooks fire, scaled time stands still, the game's input reads blank) and the last one closed
// brings it back, after the card's owner has been told. The cards themselves keep drawing and read the
// frame's sampled input for their close control.
//
// Closing a card calls its owner's callback at once, inside the closing call; owners pass the news on
// through their own answer queue, so game code still hears it during a frame delivery. Main thread only.
class OfflineAdDisplay : public FrameSystem {
public:
    enum class CardKind { Interstitial, Rewarded, AppOpen, Video };
    // How a card is closed: the close control (completed once its countdown has run out), at the end of
    // its countdown (completed), or skipped (not completed).
    enum class CloseHow { CloseControl, Complete, Skip };
    // `completed`: the ad ran to the end of its countdown.
    using ClosedCallback = std::function<void(bool completed)>;

    struct CardInfo {
        std::uint64_t id = 0;
        CardKind kind = CardKind::Interstitial;
        std::string unit;
        double secondsLeft = 0.0;
    };
    struct BannerInfo {
        std::uint64_t id = 0;
        std::string unit;
        BannerSize size;
        BannerPosition position = BannerPosition::Top;
        bool visible = false;
    };

    // `closeAfter` seconds of real time until the card closes by itself, completed; 0: never by itself.
    // One full-screen ad at a time, as on a phone: while a card is up no other is shown (0 is returned
    // and the callback is dropped); the network answers its caller that the show failed.
    std::uint64_t ShowCard(CardKind kind, std::string unit, double closeAfter, ClosedCallback onClosed);
    bool CardShowing() const { return !m_cards.empty(); }
    // Takes a card away without calling its callback (its ad was destroyed).
    void RemoveCard(std::uint64_t id);
    // The top card; false when no card is up.
    bool CloseTop(CloseHow how);

    std::uint64_t AddBanner(std::string unit, BannerSize size, BannerPosition position, bool visible);
    void SetBannerVisible(std::uint64_t id, bool visible);
    void RemoveBanner(std::uint64_t id);

    // Bottom to top.
    std::vector<CardInfo> cards() const;
    std::vector<BannerInfo> banners() const { return m_banners; }

    // Where a banner of that size and position sits on a screen of that size, in pixels from the top-left.
    static void BannerRect(BannerSize size, BannerPosition position, int screenWidth, int screenHeight,
                           float& x, float& y);
    static const char* KindName(CardKind kind);

    void BeginFrame(double realTime) override;
    void EndFrame(float frameStep) override;

    // The picture the top card would show now, for tests.
    const Picture* topCardPicture() const;

    static constexpr int kCardWidth = 640;
    static constexpr int kCardHeight = 360;

private:
    struct Card {
        CardInfo info;
        double shownAt = 0.0;
        double closeAfter = 0.0;
        ClosedCallback onClosed;
        int drawnSeconds = -1;
        Picture picture;
    };
    struct BannerPicture {
        std::uint64_t id = 0;
        Picture picture;
    };

    void Close(std::size_t index, bool completed);
    static void Cover(bool covered);
    double SecondsLeft(const Card& card) const;
    void Refresh(Card& card);
    bool ClickedCloseControl() const;
    bool CloseControlAvailable(const Card& card) const;

    std::vector<Card> m_cards;
    std::vector<BannerInfo> m_banners;
    std::vector<BannerPicture> m_bannerPictures;
    std::uint64_t m_nextId = 1;
    double m_now = 0.0;
};
