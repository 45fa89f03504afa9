#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "platform/Ref.h"
#include "platform/http/ImageRequest.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

// Loads PNG and JPEG pictures from http://, https:// or file:// addresses into a target, fitted into the
// box they are shown in, keeping a disk cache so that a picture already fetched once needs no network.
// Installed as a service (`Services::Get<ImageFetcher>()`).
//
// Contract:
// - Fetch() returns at once and never runs a callback itself; everything is delivered on the main thread
//   in the frame loop, at the earliest in the next pump. No frame waits for a picture to decode.
// - A picture larger than `box` arrives scaled down to fit it, keeping its aspect (see PictureBox).
// - On success the target receives the picture first, then `onDownloaded` runs.
// - On failure (network, HTTP status, a body that is not a PNG or JPEG, a picture too large) the target
//   is not touched and `onFailed` runs with one line saying why. A body refused as a picture is also
//   written to the log; a network failure is left to the caller.
// - Cancelling the returned handle stops both callbacks. Callbacks may start new loads. The fetcher keeps
//   a load going without the handle.
// Main thread only.
class ImageFetcher {
public:
    // Receives the picture, never null. It is shared (with the fetcher's memory cache and other loads of
    // the same address): keep the pointer, never cast its constness away.
    using Target = std::function<void(const std::shared_ptr<const Picture>&)>;
    using Downloaded = std::function<void()>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~ImageFetcher() = default;

    std::shared_ptr<ImageRequest> Fetch(const std::string& url, PictureBox box, Target target,
                                        Downloaded onDownloaded = {}, Failed onFailed = {}) {
        return Start(url, box, std::move(target), std::move(onDownloaded), std::move(onFailed));
    }

    // Into a UI image: the picture becomes the image's picture. An image destroyed before the load ends
    // is not touched and neither callback runs, so a callback never finds its image gone.
    std::shared_ptr<ImageRequest> Fetch(const std::string& url, PictureBox box, Ref<Image> target,
                                        Downloaded onDownloaded = {}, Failed onFailed = {}) {
        return Start(
            url, box,
            [target](const std::shared_ptr<const Picture>& picture) {
                if (Image* image = target.get()) {
                    image->SetPicture(picture);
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
    virtual std::shared_ptr<ImageRequest> Start(const std::string& url, PictureBox box, Target target,
                                                Downloaded onDownloaded, Failed onFailed) = 0;
};
