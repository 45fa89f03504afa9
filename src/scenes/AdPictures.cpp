#include "scenes/AdPictures.h"

#include "platform/PictureDraw.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

Picture Notice(PictureDraw::Colour background, const char* title, const char* line) {
    Picture picture(kWidth, kHeight);
    PictureDraw::Fill(picture, background);
    PictureDraw::FrameRect(picture, 8, 8, kWidth - 16, kHeight - 16, 2, {255, 255, 255, 200});
    PictureDraw::CentredText(picture, 60, title, 3, {255, 255, 255, 255});
    PictureDraw::CentredText(picture, 104, line, 1, {230, 230, 230, 255});
    return picture;
}

} // namespace

Picture AdPictures::LoadingAd() {
    Picture picture = Notice({16, 22, 34, 255}, "LOADING AD", "PLEASE WAIT A MOMENT");
    // Three dots under the text, as a still "working" sign.
    for (int i = 0; i < 3; ++i) {
        PictureDraw::FillRect(picture, kWidth / 2 - 22 + i * 18, 128, 8, 8, {255, 200, 60, 255});
    }
    return picture;
}

Picture AdPictures::NoAdAvailable() {
    return Notice({60, 20, 24, 255}, "NO AD AVAILABLE", "PLEASE TRY AGAIN LATER");
}
