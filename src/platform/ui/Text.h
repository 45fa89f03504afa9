#pragma once

#include <string>

#include "platform/Component.h"

// A line or block of text on the UI.
class Text : public Component {
public:
    std::string text;
};
