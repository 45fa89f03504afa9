#pragma once

#include "platform/Picture.h"
#include "platform/Ref.h"
#include "platform/http/ImageRequest.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

// Loads PNG and JPEG pictures from http://, https:// or file:// addresses into a target, keeping a disk
// cache so that a picture already fetched once needs no network. Installed as a service
// (`Services::Get<ImageFetcher>()`).
//
// Contract:
// - Fetch() returns at once and never runs a callback itself; everything is delivered on the main thread
//   in the frame loop, at the earliest in the next pump.
// - On success the target receives the picture first, then `onDownloaded` runs.
// - On failure (network, HTTP status, a body that is not a PNG or JPEG, a picture too large) the target
//   is not touched and `onFailed` runs with one line saying why.
// - Cancelling the returned handle stops both callbacks. Callbacks may start new loads. The fetcher keeps
//   a load going without the handle.
// Main thread only.
class ImageFetcher {
public:
    // Receives the picture; the pointer is never null and is valid only during the call: copy what you keep.
    using Target = std::function<void(const Picture*)>;
    using Downloaded = std::function<void()>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~ImageFetcher() = default;

    std::shared_ptr<ImageRequest> Fetch(const std::string& url, Target target, Downloaded onDownloaded = {},
                                        Failed onFailed = {}) {
        return Start(url, std::move(target), std::move(onDownloaded), std::move(onFailed));
    }

    // Into a UI image: the picture becomes the image's picture. An image destroyed before the load ends
    // is not touched and neither callback runs, so a callback never finds its image gone.
    std::shared_ptr<ImageRequest> Fetch(const std::string& url, Ref<Image> target,
                                        Downloaded onDownloaded = {}, Failed onFailed = {}) {
        return Start(
            url,
            [target](const Picture* picture) {
                if (Image* image = target.get()) {
                    image->SetPicture(*picture);
                }
            },
            [target, onDownloaded = std::move(onDownloaded)] {
                if (target && onDownloaded) {
                    onDownloaded();
                }
            },
            [target, onFailed = std::move(onFailed)](const std::string& error) {
                if (target && onFailed) {
                    onFailed(error);
                }
            });
    }

protected:
    virtual std::shared_ptr<ImageRequest> Start(const std::string& url, Target target,
                                                Downloaded onDownloaded, Failed onFailed) = 0;
};
