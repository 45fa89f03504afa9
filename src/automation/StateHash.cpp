#include "automation/StateHash.h"

#include <cstdio>
#include <variant>

#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Text.h"

namespace {

// FNV-1a over the bytes as they lie in memory: both sessions run in the same build on the same machine,
// and a difference in the last bit of a float is a difference worth seeing.
class Mixer {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T> void Mix(const T& value) { Bytes(&value, sizeof(value)); }
    // With its length, so that "ab" + "c" and "a" + "bc" part.
    void Mix(const std::string& text) {
        Mix(text.size());
        Bytes(text.data(), text.size());
    }
    void Visit(SceneObject& object) {
        Mix(object.name());
        Mix(object.IsActive());
        const Transform& t = object.transform();
        const Vec3 position = t.localPosition();
        const Quat rotation = t.localRotation();
        Mix(position);
        Mix(rotation);
        if (const Text* text = object.Get<Text>()) {
            Mix(text->text);
        }
        Mix(object.children().size());
        for (SceneObject* child : object.children()) {
            Visit(*child);
        }
    }
    std::uint64_t hash() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ull;
};

} // namespace

std::uint64_t StateHash::Of(Runtime& runtime) {
    Mixer mixer;
    mixer.Mix(runtime.activeSceneName());
    mixer.Mix(runtime.time().time);
    // From a copy, so the game's own stream is left alone: a session that drew differently, or started
    // from another seed, parts here.
    RandomGenerator next = runtime.random();
    mixer.Mix(next.Unit());
    for (SceneObject* root : runtime.Roots()) {
        mixer.Visit(*root);
    }
    for (const std::string& key : Settings::Keys()) {
        mixer.Mix(key);
        const auto value = Settings::Lookup(key);
        if (!value) {
            continue;
        }
        mixer.Mix(value->index());
        if (const auto* i = std::get_if<std::int32_t>(&*value)) {
            mixer.Mix(*i);
        } else if (const auto* f = std::get_if<float>(&*value)) {
            mixer.Mix(*f);
        } else {
            mixer.Mix(std::get<std::string>(*value));
        }
    }
    return mixer.hash();
}

std::string StateHash::Hex(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void StateHashRecorder::EndFrame(float /*frameStep*/) {
    m_hashes.push_back(StateHash::Of(m_runtime));
}
