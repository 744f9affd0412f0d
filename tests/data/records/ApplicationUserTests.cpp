// The signed-in user record: its names, decoding and the profile picture with the account's
// default picture standing in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/account/IAccountService.hpp"
#include "data/backend/BackendFixture.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/JsonRecord.hpp"

namespace {

using Orvalis::ApplicationManagement::AppDataResponseData;
using Orvalis::ApplicationManagement::IAccountService;
using Orvalis::Database::Models::ApplicationUser;

// The account manager as far as the user record asks for it: the default picture.
class DefaultPictureAccount : public Engine::Component, public IAccountService {
public:
    // A real sprite rather than null, so that comparing pointers tells three results apart: the
    // default, a downloaded picture and no picture.
    std::shared_ptr<Engine::Sprite> picture = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    UserChangedEvent changed;
    Engine::Event<> details;

    ApplicationUser* User() const override { return nullptr; }
    UserChangedEvent& ApplicationUserChangedEvent() override { return changed; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return details; }
    void SaveAppData(std::optional<std::string>, AppDataCallback) override {}
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return picture; }
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override { return nullptr; }
    // Registering as the service is what lets a user record reach the picture, since the tests
    // never hand the account to the record.
    void Awake() override { Engine::Service<IAccountService>::Provide(this); }
};

class ApplicationUserTests : public Testing::BackendFixture {
protected:
    ApplicationUserTests() {
        MakeClient();
        account = MakeObject("Account")->AddComponent<DefaultPictureAccount>();
    }
    // Takes the task by value, which keeps it alive while the lambda polls it by reference. False
    // means the task had not completed when pumping ended.
    bool Run(Engine::Task<void> task) { return Pump([&] { return task.IsCompleted(); }); }

    DefaultPictureAccount* account = nullptr;
};

TEST(ApplicationUserNames, DisplayNameFallsBackToNamesThenEmail) {
    struct Case {
        const char *display, *first, *last;
        const char* finalName;
        bool anyName;
    };
    // Blank means empty or white space only, and a blank display name gives way to the first and
    // last names, then to the email. Only the outer ends of the joined name are trimmed: " Ana "
    // and " Horvat " joined by a space give " Ana   Horvat ", which leaves three spaces in the
    // middle of "Ana   Horvat".
    const Case cases[] = {
        {"Anči", "Ana", "Horvat", "Anči", true},
        {"", "Ana", "", "Ana", true},
        {"  ", " Ana ", " Horvat ", "Ana   Horvat", true},
        {"", "", "Horvat", "Horvat", true},
        {"", "", "", "ana@example.invalid", false},
        {" ", "\t", "  ", "ana@example.invalid", false},
    };
    for (const Case& c : cases) {
        ApplicationUser user;
        user.Email = "ana@example.invalid";
        user.DisplayName = c.display;
        user.FirstName = c.first;
        user.LastName = c.last;
        // The quotes in the failure text make cases that differ only in white space readable.
        EXPECT_EQ(user.FinalDisplayName(), c.finalName) << '"' << c.display << "\" \"" << c.first << "\" \"" << c.last << '"';
        // The email standing in does not count as a name, so callers can still tell that the user
        // gave none.
        EXPECT_EQ(user.HasAnyName(), c.anyName) << c.finalName;
    }
}

TEST(ApplicationUserNames, DecodesTheAccountReply) {
    auto decoded = Engine::JsonRecord::Decode<ApplicationUser>(R"({"id": "0f8fad5b-d9cb-469f-a165-70867728950e",
        "Email": "ana@example.invalid", "savedAppData": "{}", "LastAppLogInDateTime": null, "EmailConfirmed": true})");
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(decoded->Id.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(decoded->SavedAppData, "{}");
    EXPECT_TRUE(decoded->EmailConfirmed);
    // The null in the reply leaves the optional empty rather than holding a minimum date.
    EXPECT_FALSE(decoded->LastAppLogInDateTime.has_value());
    EXPECT_EQ(decoded->ProfileImagePath, "");
}

TEST_F(ApplicationUserTests, WithoutPicturePathTheDefaultStandsInQuietly) {
    ApplicationUser user;
    int ready = 0;
    user.OnProfileImageReady.Subscribe([&] { ++ready; });
    // With a blank path the task completes with the account's own sprite in place, without sending
    // a request and without raising the ready event.
    ASSERT_TRUE(Run(user.DownAsync()));
    EXPECT_EQ(user.ProfileImage, account->picture);
    EXPECT_EQ(ready, 0);

    ASSERT_TRUE(Run(user.DownAsyncForce()));
    EXPECT_EQ(user.ProfileImage, nullptr);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(ApplicationUserTests, EverySignInFetchesThePictureAnew) {
    ServePng("/users/ana.png", 3, 3);
    ApplicationUser user;
    user.ProfileImagePath = "/users/ana.png";
    int ready = 0;
    user.OnProfileImageReady.Subscribe([&] { ++ready; });
    ASSERT_TRUE(Run(user.DownAsync()));
    // The picture from the first call is already present, yet the second call must go to the
    // server again.
    ASSERT_TRUE(Run(user.DownAsync()));

    auto requests = server.RequestsTo("GET", "/users/ana.png");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].Param("t").empty());
    // The stamp in "t" differs between the two calls, so the two fetches never share an address
    // and a copy stored under the first one cannot answer the second.
    EXPECT_NE(requests[0].Param("t"), requests[1].Param("t"));
    // The event belongs to each finished download, not to the first picture a user gets.
    EXPECT_EQ(ready, 2);
    ASSERT_TRUE(user.ProfileImage);
    EXPECT_NE(user.ProfileImage, account->picture);
}

TEST_F(ApplicationUserTests, AStampOnAPathWithAQueryIsOneMoreArgument) {
    ServePng("/users/ana.png", 3, 3);
    ApplicationUser user;
    // The path already has a query, so the stamp has to be joined with "&". A second "?" would
    // make "v" read as "3?t=..." and leave no "t" at all, which the two parameter checks below
    // would catch.
    user.ProfileImagePath = "/users/ana.png?v=3";
    ASSERT_TRUE(Run(user.DownAsync()));
    auto requests = server.RequestsTo("GET", "/users/ana.png");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("v"), "3");
    EXPECT_FALSE(requests[0].Param("t").empty());
    EXPECT_NE(user.ProfileImage, account->picture);
}

TEST_F(ApplicationUserTests, FailedDownloadShowsTheDefaultAndStillRaises) {
    // The server answers 404, so a path is present but no picture can come of it.
    server.SetStatus("GET", "/users/gone.png", 404);
    ApplicationUser user;
    user.ProfileImagePath = "/users/gone.png";
    int ready = 0;
    user.OnProfileImageReady.Subscribe([&] { ++ready; });
    ASSERT_TRUE(Run(user.DownAsyncForce()));
    EXPECT_EQ(user.ProfileImage, account->picture);
    // Listeners hear about a failed download too, and by then the default is in place. This
    // differs from the blank path, which raises nothing.
    EXPECT_EQ(ready, 1);
}

}  // namespace
