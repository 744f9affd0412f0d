// The app's own backend client, configured for the staging environment as the app is when it
// runs against the demo backend, fetching the inbox, a gallery and their pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/controller/BackendConfig.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Message.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Database::Controller::BackendConfig;
using Orvalis::Database::Controller::DatabaseContext;
using Orvalis::Database::Controller::EnvironmentMode;
using Orvalis::Database::Models::Message;
using Orvalis::DemoBackend::DemoOptions;

// The gallery records as the onboarding reads them.
struct Slide {
    std::string ImageUrl;
    std::string BackgroundColorHex;
    // Pairs each JSON key with the member it fills; the decoder behind `GET` reads this tuple, so
    // a member left out of it would keep its default.
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ImageUrl", &Slide::ImageUrl),
                          Engine::Field("BackgroundColorHex", &Slide::BackgroundColorHex)};
    }
};

// Holds just the fields these tests ask for. Nested decoding works because `Slide` has its own
// `JsonFields`.
struct SlideGallery {
    int Id = 0;
    std::string GalleryName;
    std::vector<Slide> Slides;
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &SlideGallery::Id), Engine::Field("GalleryName", &SlideGallery::GalleryName),
                          Engine::Field("Slides", &SlideGallery::Slides)};
    }
};

// Upper bound on the frames a wait may take. `RunUntil` is asserted with it, so an answer that
// doesn't come fails the test instead of hanging it.
constexpr int MAX_FRAMES = 100000;

class AppClientAgainstDemoBackendTests : public Testing::PlayerFixture {
protected:
    // A member, so it is constructed before `SetUp` runs, which needs its port for the client's
    // address.
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};
    DatabaseContext* client = nullptr;

    // Fatal assertions here stop the test body from running, so the tests can use `client` without
    // a null check.
    void SetUp() override {
        ASSERT_TRUE(server.Ok());
        Engine::BuildScope scope;
        client = MakeObject("DatabaseContext")->AddComponent<DatabaseContext>();
        client->environmentMode = EnvironmentMode::Staging;
        // The address is put together at run time from the port this server really has, not from
        // the configured default.
        client->stagingBackendUrl = "http://127.0.0.1:" + std::to_string(server.Port());
    }
};

TEST_F(AppClientAgainstDemoBackendTests, InboxAndItsPicturesArrive) {
    // Optional, so that no answer yet and an empty inbox stay apart: the wait ends on the first
    // becoming a value, and the emptiness is checked after it.
    std::optional<std::vector<Message>> messages;
    std::string error;
    // Both callbacks write to locals by reference, so the test has to wait for one of them before
    // it returns. Either outcome ends the wait below, and the error text then explains the
    // failure.
    client->GET<std::vector<Message>>(
        "messages/get", [&](std::vector<Message> answer) { messages = std::move(answer); },
        [&](const std::string& e) { error = e; });
    ASSERT_TRUE(driver->RunUntil([&] { return messages || !error.empty(); }, MAX_FRAMES));
    ASSERT_TRUE(messages) << error;
    ASSERT_FALSE(messages->empty());

    // A reference into the vector, so `messages` must stay unchanged while the download fills in
    // this message's pictures.
    Message& first = messages->front();
    Engine::Task<void> pictures = first.DownAsync();
    ASSERT_TRUE(driver->RunUntil([&] { return pictures.IsCompleted(); }, MAX_FRAMES));
    ASSERT_TRUE(first.Image);
    ASSERT_TRUE(first.SmallImage);
    // Comparing widths shows that the two pictures weren't swapped or loaded from the same path.
    EXPECT_GT(first.Image->GetRect().width, first.SmallImage->GetRect().width);
    EXPECT_FALSE(log.Contains("--> DownloadImage error ("));
}

TEST_F(AppClientAgainstDemoBackendTests, GalleryQueryAsTheOnboardingSendsIt) {
    std::optional<std::vector<SlideGallery>> galleries;
    // No error callback is given, so a failed request shows up as the wait below running out of
    // frames. The excluded ids 3 and 7 are not the wanted gallery's, so one gallery must remain.
    client->GET<std::vector<SlideGallery>>(
        "slidegalleries", "type=ModuleOnboarding&moduleType=LoyaltyModule&excludedIds=3,7",
        [&](std::vector<SlideGallery> answer) { galleries = std::move(answer); }, nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return galleries.has_value(); }, MAX_FRAMES));
    ASSERT_EQ(galleries->size(), 1u);
    ASSERT_FALSE(galleries->front().Slides.empty());

    std::shared_ptr<Engine::Texture2D> picture;
    // The generic lambda has no single signature, so it is wrapped in `TextureCallback` to name
    // the callback type. It writes to `picture`, which is declared first and so outlives the task.
    auto download = client->DownloadImage(galleries->front().Slides.front().ImageUrl,
                                          DatabaseContext::TextureCallback([&](auto texture) { picture = texture; }));
    ASSERT_TRUE(driver->RunUntil([&] { return download.IsCompleted(); }, MAX_FRAMES));
    // Read only after the wait has seen the task completed. The result and the texture given to
    // the callback are checked separately, as either could be missing.
    EXPECT_TRUE(download.Result());
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->Width(), 0);
}

// Starts no server: it compares the shipped configuration with `DEFAULT_PORT`, so changing one
// without the other fails here.
TEST(DemoBackendAddressTests, TheAppsStagingBackendIsTheDemoBackendsDefaultAddress) {
    auto config = BackendConfig::Load(BackendConfig::DefaultPath());
    ASSERT_TRUE(config) << config.Error();
    ASSERT_TRUE(config->stagingBackendUrl);
    EXPECT_EQ(*config->stagingBackendUrl, "http://127.0.0.1:" + std::to_string(DemoOptions::DEFAULT_PORT));
}

}  // namespace
