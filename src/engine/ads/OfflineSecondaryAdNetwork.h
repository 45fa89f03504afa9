#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/ads/OfflineAdConfig.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "platform/FrameSystem.h"
#include "platform/ads/AdAnswerQueue.h"
#include "platform/ads/SecondaryAdNetwork.h"

// The secondary ad network offline: initialisation and loads answer after their latency (real time) as
// the configuration says; a shown placement is a card on the shared OfflineAdDisplay whose close
// answers completed (its countdown ran out) or skipped. Add it as a frame system after the display.
class OfflineSecondaryAdNetwork : public SecondaryAdNetwork, public FrameSystem {
public:
    OfflineSecondaryAdNetwork(OfflineAdConfig config, std::shared_ptr<OfflineAdDisplay> display);

    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<SecondaryInitializationListener> listener) override;
    void Load(const std::string& placementId, std::weak_ptr<SecondaryLoadListener> listener) override;
    void Show(const std::string& placementId, std::weak_ptr<SecondaryShowListener> listener) override;
    bool FullScreenAdShowing() const override;

    void BeginFrame(double realTime) override;

    bool initialized() const { return m_initialized; }
    bool IsLoaded(const std::string& placementId) const { return m_loaded.count(placementId) > 0; }

private:
    OfflineAdConfig::Unit Unit(const std::string& id) const {
        return m_config.ForUnit(OfflineAdConfig::Network::Secondary, id);
    }
    bool NextLoadFills(const std::string& id);

    OfflineAdConfig m_config;
    std::shared_ptr<OfflineAdDisplay> m_display;
    // Shared with the display's close callbacks, which may outlive this network.
    std::shared_ptr<AdAnswerQueue> m_queue = std::make_shared<AdAnswerQueue>();
    double m_now = 0.0;
    bool m_initialized = false;
    bool m_initializing = false;
    std::set<std::string> m_loaded;
    std::set<std::string> m_loading;
    std::map<std::string, std::uint64_t> m_loadsPerPlacement;
};
