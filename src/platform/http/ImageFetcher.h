#pragma once

#include "platform/Picture.h"
#include "platform/http/ImageRequest.h"

#include <functional>
#include <memory>
#include <string>

// Loads PNG and JPEG pictures from http://, https:// or file:// addresses into a target, keeping a disk
// cache so that a picture already fetched once needs no network. Installed as a service
// (`Services::Get<ImageFetcher>()`).
//
// Contract:
// - Fetch() returns at once and never runs a callback itself; everything is delivered on the main thread
//   in the frame loop, at the earliest in the next pump.
// - On success the target receives the picture first (the pointer is never null and is valid only during
//   the call: copy what you keep), then `onDownloaded` runs.
// - On failure (network, HTTP status, a body that is not a PNG or JPEG, a picture too large) the target
//   is not touched and `onFailed` runs with one line saying why.
// - Cancelling the returned handle stops both callbacks. Callbacks may start new loads.
// Main thread only.
class ImageFetcher {
public:
    using Target = std::function<void(const Picture*)>;
    using Downloaded = std::function<void()>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~ImageFetcher() = default;

    virtual std::shared_ptr<ImageRequest> Fetch(const std::string& url, Target target,
                                                Downloaded onDownloaded = {}, Failed onFailed = {}) = 0;
};
