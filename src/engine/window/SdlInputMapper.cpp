#include "engine/window/SdlInputMapper.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

namespace {

// The game's pointer buttons: 0 left, 1 right, 2 middle.
int PointerButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

void Remove(std::vector<std::string>& keys, const std::string& key) {
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

void SdlInputMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    m_pixelWidth = std::max(pixelWidth, 1);
    m_pixelHeight = std::max(pixelHeight, 1);
    m_scaleX = static_cast<float>(m_pixelWidth) / static_cast<float>(std::max(windowWidth, 1));
    m_scaleY = static_cast<float>(m_pixelHeight) / static_cast<float>(std::max(windowHeight, 1));
}

Vec2 SdlInputMapper::WindowToPixels(float x, float y) const {
    return {x * m_scaleX, static_cast<float>(m_pixelHeight) - y * m_scaleY};
}

Vec2 SdlInputMapper::NormalisedToPixels(float x, float y) const {
    return {x * static_cast<float>(m_pixelWidth), (1.0f - y) * static_cast<float>(m_pixelHeight)};
}

void SdlInputMapper::AddAxis(InputState& input, const char* axis, float amount) {
    input.axes[axis] += amount;
}

std::string SdlInputMapper::KeyName(std::int32_t keycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

void SdlInputMapper::BeginFrame(InputState& input) {
    auto ended = [](const Touch& t) {
        return t.phase == Touch::Phase::Up || t.phase == Touch::Phase::Cancelled;
    };
    input.touches.erase(std::remove_if(input.touches.begin(), input.touches.end(), ended),
                        input.touches.end());
    for (Touch& touch : input.touches) {
        touch.phase = Touch::Phase::Held;
        touch.movedBy = Vec2(0.0f);
    }
}

void SdlInputMapper::ReleaseAll(InputState& input) {
    for (int i = 0; i < InputState::kPointerButtons; ++i) {
        if (input.pointerHeld[i]) {
            input.pointerHeld[i] = false;
            input.pointerUp[i] = true;
        }
    }
    input.keysHeld.clear();
    for (Touch& touch : input.touches) {
        touch.phase = Touch::Phase::Cancelled;
    }
    m_fingers.clear();
}

void SdlInputMapper::OnFinger(const SDL_Event& event, InputState& input) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    const std::int64_t sdlId = static_cast<std::int64_t>(f.fingerId);
    auto known = std::find_if(m_fingers.begin(), m_fingers.end(),
                              [sdlId](const Finger& x) { return x.sdlId == sdlId; });
    const Vec2 position = NormalisedToPixels(f.x, f.y);
    if (event.type == SDL_FINGERDOWN) {
        if (known != m_fingers.end()) {
            return; // a second down for a finger already down: keep the first
        }
        // The smallest id no finger holds, as a phone numbers its touches.
        int id = 0;
        while (std::any_of(m_fingers.begin(), m_fingers.end(),
                           [id](const Finger& x) { return x.finger == id; }) ||
               std::any_of(input.touches.begin(), input.touches.end(),
                           [id](const Touch& t) { return t.finger == id; })) {
            ++id;
        }
        m_fingers.push_back({sdlId, id});
        Touch touch;
        touch.finger = id;
        touch.position = position;
        touch.phase = Touch::Phase::Down;
        input.touches.push_back(touch);
        return;
    }
    if (known == m_fingers.end()) {
        return;
    }
    const int id = known->finger;
    auto touch = std::find_if(input.touches.begin(), input.touches.end(),
                              [id](const Touch& t) { return t.finger == id; });
    if (touch == input.touches.end()) {
        m_fingers.erase(known);
        return;
    }
    touch->movedBy += position - touch->position;
    touch->position = position;
    if (event.type == SDL_FINGERMOTION) {
        if (touch->phase != Touch::Phase::Down) {
            touch->phase = Touch::Phase::Moved;
        }
    } else {
        touch->phase = Touch::Phase::Up;
        m_fingers.erase(known);
    }
}

void SdlInputMapper::Apply(const SDL_Event& event, InputState& input) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        input.pointerPosition =
            WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        AddAxis(input, "Mouse X", static_cast<float>(event.motion.xrel) * m_scaleX * kMouseAxisPerPixel);
        AddAxis(input, "Mouse Y", -static_cast<float>(event.motion.yrel) * m_scaleY * kMouseAxisPerPixel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        input.pointerPosition =
            WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        m_pointerFromTouch = event.button.which == SDL_TOUCH_MOUSEID;
        const int button = PointerButton(event.button.button);
        if (button < 0) {
            break;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (down && !input.pointerHeld[button]) {
            input.pointerDown[button] = true;
        } else if (!down && input.pointerHeld[button]) {
            input.pointerUp[button] = true;
        }
        input.pointerHeld[button] = down;
        break;
    }
    case SDL_MOUSEWHEEL:
        AddAxis(input, "Mouse ScrollWheel", event.wheel.preciseY * kWheelAxisPerNotch);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::string name = KeyName(event.key.keysym.sym);
        if (name.empty()) {
            break;
        }
        if (event.type == SDL_KEYDOWN) {
            if (event.key.repeat == 0 && !Contains(input.keysHeld, name)) {
                input.keysDown.push_back(name);
                input.keysHeld.push_back(name);
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    input.backKeyDown = true;
                }
            }
        } else {
            Remove(input.keysHeld, name);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(event, input);
        break;
    default:
        break;
    }
}
