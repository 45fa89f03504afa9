/*
 * Fetches two pictures and puts each on its cube when the fetcher calls back. OnStart calls Load
 * once per cube, which gives the cube a material of its own, sets the loading picture and hands
 * the callbacks to the fetcher. Those later set the picture or the error image, and may start
 * FadeIn. The two request handles are kept so that OnDestroy can cancel them.
 */
#include "objectives/TextureExamlpe.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/http/ImageFetcher.h"
#include "platform/http/ImageRequest.h"
#include "platform/render/Material.h"

namespace {

// The cube's own material (made when it has none), so the sample never repaints a shared one.
Material* OwnMaterial(Drawer& cube) {
    // This reference is to the cube's own pointer, so the copy is made before SetMaterial replaces
    // it. The raw pointer returned relies on the cube keeping the new material.
    const std::shared_ptr<Material>& current = cube.material();
    auto own = std::make_shared<Material>(current ? *current : Material("TextureExamlpe"));
    cube.SetMaterial(own);
    return own.get();
}

} // namespace

void TextureExamlpe::OnStart() {
    m_first = Load(cube1, imgUrl1, kFirstFade);
    m_second = Load(cube2, imgUrl2, 0.0f);
}

void TextureExamlpe::OnDestroy() {
    // Either handle is null if its cube was unset or no fetcher was found.
    for (const auto& request : {m_first, m_second}) {
        if (request) {
            request->Cancel();
        }
    }
}

std::shared_ptr<ImageRequest> TextureExamlpe::Load(const Ref<Drawer>& cube, const std::string& url,
                                                   float fade) {
    if (!cube) {
        return nullptr;
    }
    Material* material = OwnMaterial(*cube);
    // Set before Fetch is called, so the placeholder can never overwrite a picture or error image
    // set by a callback.
    material->texture = loadingSpr;
    ImageFetcher* fetcher = Services::Get<ImageFetcher>();
    if (!fetcher) {
        Log::Warning("TextureExamlpe: no image fetcher to load \"" + url + "\"");
        material->texture = errorSpr;
        return nullptr;
    }
    // The callback tests this reference before it starts a sequence on the component, which may be
    // gone by then.
    const Ref<TextureExamlpe> self(this);
    // A texture on a cube is sampled whole: no box, the picture keeps its own size (the decoder's limits
    // hold).
    return fetcher->Fetch(
        url, PictureBox{},
        [cube](const std::shared_ptr<const Picture>& picture) {
            // The cube and its material are looked up again on arrival, as either may have gone
            // since the request.
            if (Drawer* target = cube.get(); target && target->material()) {
                target->material()->texture = picture;
            }
        },
        [self, cube, fade] {
            // Cube 2 passes 0 and skips the fade, which also keeps FadeIn from dividing by zero.
            if (self && fade > 0.0f) {
                self->StartSequence(self->FadeIn(cube, fade));
            }
        },
        [cube, url, error = errorSpr](const std::string& why) {
            // The error image was captured by value, so this callback needs nothing from the
            // component.
            Log::Warning("TextureExamlpe: \"" + url + "\" did not load: " + why);
            if (Drawer* target = cube.get(); target && target->material()) {
                target->material()->texture = error;
            }
        });
}

// The cube is taken by value because the sequence outlives the call; a reference to the callback's
// copy could dangle after the first NextFrame.
Sequence TextureExamlpe::FadeIn(Ref<Drawer> cube, float seconds) {
    const double start = Time::SinceStart();
    for (;;) {
        Drawer* target = cube.get();
        if (!target || !target->material()) {
            co_return;
        }
        // With seconds = 2, half a second in gives alpha 0.25; the clamp makes a late frame end on
        // exactly 1.
        const float t = std::clamp(static_cast<float>(Time::SinceStart() - start) / seconds, 0.0f, 1.0f);
        target->material()->color.a = t;
        if (t >= 1.0f) {
            co_return;
        }
        co_await NextFrame();
    }
}
