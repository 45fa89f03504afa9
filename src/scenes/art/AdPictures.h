#pragma once

#include "platform/Picture.h"

// The advertising manager's full-screen pictures, drawn by our own code: the notice that an ad is on
// its way, and the notice that none could be found.
class AdPictures {
public:
    static Picture LoadingAd();
    static Picture NoAdAvailable();
};
