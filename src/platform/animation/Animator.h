#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"

class Animation;

// Chooses the clip of the Animation on its own object from named bool parameters. Each rule names the
// parameter values it needs and the clip it plays; the first rule whose conditions all hold wins (a
// rule without conditions always holds, a catch-all for the end of the list).
//
// When the animator becomes enabled on an active object it plays, from the start, the winning rule's
// clip, or `entryClip` (empty: the Animation's default clip) when no rule holds: enabling it is how scene
// data starts a fade picture. While enabled, a parameter change that makes another rule win cross-fades
// to that rule's clip over its fade time; when no rule holds the current clip stays. Disabling it stops
// the Animation where it is. Parameters set while disabled are kept and count at the next enable.
// Setting or reading a parameter that was never added logs one line (once per name) and does nothing
// (reads false).
class Animator : public Component {
public:
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Rule {
        std::vector<Condition> when;
        std::string clip;
        float fade = 0.25f;
    };

    std::string entryClip;

    void AddFlag(std::string name, bool initial = false);
    bool HasParameter(std::string_view name) const;
    void AddRule(Rule rule) { m_rules.push_back(std::move(rule)); }
    const std::vector<Rule>& rules() const { return m_rules; }

    void SetFlag(std::string_view name, bool value);
    bool FlagValue(std::string_view name) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    const Rule* Winner() const;
    Animation* Target();
    void ReportOnce(const std::string& line) const;

    std::vector<std::pair<std::string, bool>> m_bools;
    std::vector<Rule> m_rules;
    mutable std::vector<std::string> m_reported;
};
