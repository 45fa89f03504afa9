/*
 * Paints two still 640 by 360 notices in code, one for an ad being loaded and one for none to be
 * had. Both share a helper that lays down background, panel and text in that order, since later
 * shapes cover earlier ones.
 */
#include "scenes/art/AdPictures.h"

#include "platform/PictureDraw.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

Picture Notice(PictureDraw::Colour background, const char* title, const char* line) {
    Picture picture(kWidth, kHeight);
    PictureDraw::Fill(picture, background);
    PictureDraw::FillRoundedRect(picture, 40, 40, kWidth - 80, kHeight - 80, 28, {255, 255, 255, 24});
    PictureDraw::CentredSmoothText(picture, 110, title, 6, {255, 255, 255, 255});
    PictureDraw::CentredSmoothText(picture, 190, line, 2.5f, {230, 230, 230, 255});
    return picture;
}

} // namespace

Picture AdPictures::LoadingAd() {
    Picture picture = Notice({16, 22, 34, 255}, "LOADING AD", "PLEASE WAIT A MOMENT");
    // Three dots under the text, as a still "working" sign.
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = 280, 320 and 360, symmetrical about the middle.
        PictureDraw::FillCircle(picture, kWidth / 2.0f - 40.0f + 40.0f * static_cast<float>(i), 262.0f, 9.0f,
                                {255, 200, 60, 255});
    }
    return picture;
}

Picture AdPictures::NoAdAvailable() {
    return Notice({60, 20, 24, 255}, "NO AD AVAILABLE", "PLEASE TRY AGAIN LATER");
}
