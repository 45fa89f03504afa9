/*
 * Picks the clip that the Animation on the same object plays, from bool parameters and an ordered
 * rule list. OnEnable starts the winning clip; after that, a SetFlag that really changes a value
 * evaluates the rules again and cross-fades. Winner reads parameters through FlagValue, so a rule
 * naming an unknown parameter gets reported too.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"

// The whole text is the key, so SetFlag and FlagValue share one report per unknown name. The list
// is mutable to let const readers log.
void Animator::ReportOnce(const std::string& line) const {
    if (std::find(m_reported.begin(), m_reported.end(), line) == m_reported.end()) {
        m_reported.push_back(line);
        Log::Warning(line);
    }
}

// Adding a name that exists overwrites its value without evaluating the rules.
void Animator::AddFlag(std::string name, bool initial) {
    for (auto& [held, value] : m_bools) {
        if (held == name) {
            value = initial;
            return;
        }
    }
    m_bools.emplace_back(std::move(name), initial);
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(m_bools.begin(), m_bools.end(), [&](const auto& p) { return p.first == name; });
}

bool Animator::FlagValue(std::string_view name) const {
    for (const auto& [held, value] : m_bools) {
        if (held == name) {
            return value;
        }
    }
    ReportOnce("Animator on \"" + object().Path() + "\": no parameter named \"" + std::string(name) + "\"");
    return false;
}

void Animator::SetFlag(std::string_view name, bool value) {
    auto it = std::find_if(m_bools.begin(), m_bools.end(), [&](const auto& p) { return p.first == name; });
    if (it == m_bools.end()) {
        ReportOnce("Animator on \"" + object().Path() + "\": no parameter named \"" + std::string(name) +
                   "\"");
        return;
    }
    // Without this return, setting the same value every frame would call CrossFade every frame.
    if (it->second == value) {
        return;
    }
    it->second = value;
    if (!IsRunning()) {
        return;
    }
    if (const Rule* rule = Winner()) {
        if (Animation* animation = Target()) {
            animation->CrossFade(rule->clip, rule->fade);
        }
    }
}

// The result points into m_rules, so it must not be kept across an AddRule. A condition that wants
// false holds for an unknown parameter.
const Animator::Rule* Animator::Winner() const {
    for (const Rule& rule : m_rules) {
        const bool holds = std::all_of(rule.when.begin(), rule.when.end(), [this](const Condition& c) {
            return FlagValue(c.parameter) == c.value;
        });
        if (holds) {
            return &rule;
        }
    }
    return nullptr;
}

Animation* Animator::Target() {
    Animation* animation = object().Get<Animation>();
    if (!animation) {
        ReportOnce("Animator on \"" + object().Path() + "\": no Animation on its object");
    }
    return animation;
}

void Animator::OnEnable() {
    Animation* animation = Target();
    if (!animation) {
        return;
    }
    const Rule* rule = Winner();
    // A winning rule with an empty clip does not fall back to entryClip; nothing is started then.
    const std::string& clip = rule ? rule->clip : (entryClip.empty() ? animation->defaultClip() : entryClip);
    if (!clip.empty()) {
        animation->Play(clip);
    }
}

void Animator::OnDisable() {
    // Looked up directly rather than through Target, so a missing Animation is not reported here.
    if (Animation* animation = object().Get<Animation>()) {
        animation->Stop();
    }
}
