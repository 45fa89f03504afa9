/*
 * Feeds a sample script one address that loads and one that does not, and follows the textures on
 * two cubes from the loading picture to the final result. The fixture writes the good picture to
 * disk and installs the fetcher as the service the script uses. The loads finish in real time, so
 * frames are run until both results are in, and the fade is then checked in simulated time.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "../engine/http/TestPictures.h"
#include "engine/http/HttpImageFetcher.h"
#include "engine/http_curl/CurlHttpClient.h"
#include "objectives/TextureExamlpe.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "support/ObjectiveWorld.h"
#include "support/OutsideWait.h"

namespace {

// The sample loads through the game's own image fetcher, from file:// addresses in a temporary folder.
class TextureExamlpeTest : public ObjectiveWorld {
protected:
    // The process id in the folder name keeps test processes running side by side apart, and
    // leftovers are removed first so that no old cache answers a load. The client and the fetcher
    // are both added as systems of the runtime.
    TextureExamlpeTest() {
        folder = std::filesystem::temp_directory_path() / ("fe_texture_sample_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fetcher = std::make_shared<HttpImageFetcher>(client, folder / "cache");
        Services::Install<ImageFetcher>(fetcher);
        rt().AddSystem(*client);
        rt().AddSystem(*fetcher);
        std::ofstream(folder / "good.png", std::ios::binary)
            << TestPictures::EncodePng(TestPictures::Gradient(4, 3));
    }
    // The host goes first because it was given references to the client and the fetcher. The
    // service entry is cleared next, and the folder is deleted last, once the fetcher that caches
    // in it has been released.
    ~TextureExamlpeTest() override {
        host.reset();
        Services::Install<ImageFetcher>(nullptr);
        fetcher.reset();
        std::filesystem::remove_all(folder);
    }
    std::string Address(const char* name) { return "file://" + (folder / name).string(); }
    // Frames with a little real time between them: the loads run on real files.
    bool RunUntil(const std::function<bool()>& done) {
        return WaitOutside(
            done, [this] { host->RunFrame(); }, std::chrono::milliseconds(1));
    }

    std::filesystem::path folder;
    std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
    std::shared_ptr<HttpImageFetcher> fetcher;
};

TEST_F(TextureExamlpeTest, ThePicturesLandOnTheCubesTheFirstFadingInAndAFailureShowsTheErrorPicture) {
    MeshDrawer& cube1 = *Thing("Cube1", true).Add<MeshDrawer>();
    MeshDrawer& cube2 = *Thing("Cube2", true).Add<MeshDrawer>();
    // The sample's object stays inactive until its cubes, addresses and pictures are set, so
    // activating it below starts a fully configured script.
    TextureExamlpe& sample = *Thing("Sample", false).Add<TextureExamlpe>();
    sample.cube1 = &cube1;
    sample.cube2 = &cube2;
    sample.imgUrl1 = Address("good.png");
    sample.imgUrl2 = Address("missing.png");
    sample.loadingSpr = std::make_shared<const Picture>(1, 1);
    sample.errorSpr = std::make_shared<const Picture>(2, 2);
    sample.object().SetActivated(true);
    host->RunFrame();
    EXPECT_EQ(cube1.material()->texture, sample.loadingSpr);
    EXPECT_EQ(cube2.material()->texture, sample.loadingSpr);

    // Size tells the pictures apart: the loading picture is 1 by 1, the error picture 2 by 2 and
    // the file 4 by 3. The wait needs both results, since the two loads may finish in either
    // order.
    ASSERT_TRUE(RunUntil([&] {
        return cube1.material()->texture && cube1.material()->texture->width == 4 &&
               cube2.material()->texture == sample.errorSpr;
    }));
    EXPECT_EQ(cube1.material()->texture->height, 3);
    EXPECT_TRUE(Log::Contains("TextureExamlpe: \"" + Address("missing.png") + "\" did not load"));
    EXPECT_LT(cube1.material()->color.a, 0.5f) << "the first picture fades in";
    host->RunFor(2.1);
    EXPECT_FLOAT_EQ(cube1.material()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(cube2.material()->color.a, 1.0f) << "the second does not fade";
}

} // namespace
