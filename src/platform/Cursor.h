#pragma once

// The pointer cursor of the window build. Game code only says whether it wants it shown; the window host
// reads `visible()` every frame. Headless it is only a flag. Main thread only.
class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
};
