/*
 * Checks the device services on a desktop: opening addresses, sharing, haptics, permissions, the
 * device id, push messages, the social SDK and the dependency check. The tests call static
 * functions and read the effect back from counters, the captured log or the fixture's list of
 * launched programs. Answers that a device would give later arrive when the driver steps a frame,
 * so a test looks at the pending state first, steps, and then looks at the answer. Settings such
 * as a denied permission or an unavailable service have to be made before the call they should
 * affect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Paths.hpp"
#include "engine/device/Application.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/device/Haptics.hpp"
#include "engine/device/MessagingDependencies.hpp"
#include "engine/device/PermissionRequest.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/device/ShareSheet.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/device/SocialSdk.hpp"
#include "engine/image/RenderTexture.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

class DeviceTest : public Testing::PlayerFixture {
protected:
    // One entry per launch, holding the whole argument list with the program's name first.
    std::vector<std::vector<std::string>> launched;

    // A desktop with a display whose programs are recorded instead of started.
    void WithDisplay() {
        // Tests start without a display, so one that needs the headless behaviour has to check it
        // before calling this. The launcher's true reports a successful start, which keeps the
        // opener from treating the launch as failed.
        ExternalOpener::SetDisplay(true);
        ExternalOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }

    // The stream closes at the end of its statement, so the file is complete when its path is
    // returned.
    std::string MakeFile(const std::string& name) {
        auto path = temp.Path() / name;
        std::ofstream(path) << "content";
        return path.string();
    }
};

// --- opening addresses and sharing ------------------------------------------------------------

TEST_F(DeviceTest, OpenUrlHandsTheAddressOverAsOneArgument) {
    WithDisplay();
    // Full of characters a shell would act on: separators, a pipe, a home path and command
    // substitutions.
    const std::string url = "https://example.invalid/?q=a;rm -rf ~&x=$(id)`id`|cat";
    Application::OpenURL(url);
    ASSERT_EQ(launched.size(), 1u);
    // The address has to arrive unchanged as a single argument. Had a shell or a split at spaces
    // come between, the list would be longer or the text different.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(log.Contains("OpenURL: " + url));
}

TEST_F(DeviceTest, OpenUrlRefusesWhatIsNotAnAddressAndOnlyLogsWhenHeadless) {
    WithDisplay();
    // A leading dash would make xdg-open read the text as an option, and a line break can't be
    // part of an address. Blanks alone count as empty.
    Application::OpenURL("--help");
    Application::OpenURL("   ");
    Application::OpenURL("https://a.invalid/\nsecond line");
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains("OpenURL called with an empty address", LogLevel::Warning));
    // Two errors for three calls: the blank text gets the warning above instead.
    EXPECT_EQ(log.Count("Cannot open", LogLevel::Error), 2);

    // The recording launcher is still installed, so an empty list shows that the missing display
    // alone stops the launch.
    ExternalOpener::SetDisplay(false);
    Application::OpenURL("https://example.invalid/");
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains("No display to open https://example.invalid/"));
}

TEST_F(DeviceTest, ShareSheetRecordsTextsAndOpensOrLogsFiles) {
    const std::string file = MakeFile("list.pdf");
    ShareSheet::ShareText("Shopping list", "milk\nbread");
    ShareSheet::ShareFile("Leaflet", file);  // headless: the path is logged
    // A missing file is reported as an error and adds no item, which is why four calls leave three
    // items below.
    ShareSheet::ShareFile("Leaflet", (temp.Path() / "missing.pdf").string());
    // Comes after the headless calls on purpose, as it changes what sharing a file does from here
    // on.
    WithDisplay();
    ShareSheet::ShareFile("Leaflet", file);

    const auto& shared = ShareSheet::Shared();
    ASSERT_EQ(shared.size(), 3u);
    // No share sheet here: the text waits on the clipboard.
    EXPECT_EQ(Clipboard::GetText(), "milk\nbread");
    EXPECT_EQ(shared[0].kind, SharedItem::Kind::Text);
    EXPECT_EQ(shared[0].content, "milk\nbread");
    EXPECT_EQ(shared[1].kind, SharedItem::Kind::File);
    EXPECT_EQ(shared[1].content, file);
    EXPECT_TRUE(log.Contains("Share sheet: file \"Leaflet\": " + file));
    EXPECT_TRUE(log.Contains("Share sheet: no file at", LogLevel::Error));
    // The same file was shared twice, but only the call made with a display started a program.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", file}));
}

// --- haptics, permissions ---------------------------------------------------------------------

TEST_F(DeviceTest, HapticsAreCountedUnlessUnsupported) {
    // Presets and constant effects go into the same count.
    Haptics::PlayPreset(2);
    Haptics::PlayConstant(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Haptics::PlayedCount(), 2);
    // Playing without support is quietly ignored: no failure, and the count stays at 2.
    Haptics::SetSupported(false);
    Haptics::PlayPreset(1);
    EXPECT_EQ(Haptics::PlayedCount(), 2);
}

TEST_F(DeviceTest, PermissionsAreGrantedUntilATestDeniesThem) {
    const std::string camera = "android.permission.CAMERA";
    const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE";
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(camera));
    // A denial applies to the one name given, so the storage permission stays granted.
    Permissions::SetDenied(camera, true);
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(camera));
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(storage));

    std::vector<std::pair<std::string, bool>> answers;
    // One request may ask for several permissions. The callback then runs once for each, in the
    // order they were asked for.
    Permissions::RequestUserPermissions({camera, storage},
                                        [&](const std::string& p, bool granted) { answers.emplace_back(p, granted); });
    EXPECT_TRUE(answers.empty());  // the user answers later
    driver->Step(1);
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{camera, false}, {storage, true}}));
    // Counts requests, not permissions: two names in one call make one.
    EXPECT_EQ(Permissions::RequestCount(), 1);

    // Covers names that were never denied one by one, such as storage, which was granted a moment
    // ago.
    Permissions::SetAllDenied(true);
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(storage));
}

TEST_F(DeviceTest, PermissionRequestIsPendingUntilTheNextFrame) {
    // Constructing the object already sends the request; there is no separate start.
    PermissionRequest allowed;
    EXPECT_EQ(allowed.Status(), PermissionStatus::RequestPending);
    // Set between the two constructions. The first request still ends as allowed although the
    // denial is in force before the step, so the answer is settled when the request is made and
    // only shown a frame later.
    Permissions::SetDenied(PermissionRequest::POST_NOTIFICATIONS, true);
    PermissionRequest denied;
    driver->Step(1);
    EXPECT_EQ(allowed.Status(), PermissionStatus::Allowed);
    EXPECT_EQ(denied.Status(), PermissionStatus::Denied);
}

TEST_F(DeviceTest, StandInStateStartsAfreshWithANewPlayer) {
    Permissions::SetAllDenied(true);
    Haptics::PlayPreset(1);
    // The fixture's own player is still there. Constructing another one is what puts the static
    // permission and haptics state back to its defaults.
    Player next;
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_EQ(Haptics::PlayedCount(), 0);
}

// --- device details ---------------------------------------------------------------------------

TEST_F(DeviceTest, UniqueIdIsMadeOnceAndKeptInTheDataFolder) {
    // The first call makes the id and stores it, and later calls return the same one. On disk it
    // is followed by a line break, which is not part of the id.
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    auto stored = AtomicFile::Read(Paths::PersistentDataPath() / "device-id");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, id + "\n");
    EXPECT_FALSE(DeviceInfo::Model().empty());
    EXPECT_FALSE(DeviceInfo::OperatingSystem().empty());
}

TEST_F(DeviceTest, StoredIdIsReadBackAndABrokenOneReplaced) {
    const auto folder = temp.Path() / "other";
    const std::string kept = "0123456789abcdef0123456789abcdef";
    // Write returns a value that is true on failure, so ASSERT_FALSE checks that the file was
    // written.
    ASSERT_FALSE(AtomicFile::Write(folder / "device-id", kept + "\n"));
    // The id belongs to the data folder: after a change of path the next call reads the new folder
    // instead of repeating an id from the old one.
    Paths::SetPersistentDataPath(folder);
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), kept);

    const auto broken = temp.Path() / "broken";
    // Too short and not hexadecimal, so it fails the 32-digit form that a stored id needs.
    ASSERT_FALSE(AtomicFile::Write(broken / "device-id", "not an id"));
    Paths::SetPersistentDataPath(broken);
    const std::string fresh = DeviceInfo::UniqueIdentifier();
    EXPECT_NE(fresh, "not an id");
    EXPECT_EQ(fresh.size(), 32u);
    // The replacement is written back too. Otherwise each start would find the broken file again
    // and make up another id.
    EXPECT_EQ(*AtomicFile::Read(broken / "device-id"), fresh + "\n");
    EXPECT_TRUE(log.Contains("The stored device id is not valid", LogLevel::Warning));
}

// --- push messaging, social SDK, dependency check ---------------------------------------------

TEST_F(DeviceTest, TokenArrivesTheFrameAfterRegistrationIsOn) {
    std::vector<std::string> tokens;
    // Registration is turned on before anyone listens. As the token is raised only in the next
    // frame, a listener added later in the same frame still gets it.
    PushMessaging::SetTokenRegistrationOnInitEnabled(true);
    PushMessaging::TokenReceived().Subscribe([&](const std::string& t) { tokens.push_back(t); });
    EXPECT_TRUE(tokens.empty());
    driver->Step(1);
    EXPECT_EQ(tokens, std::vector<std::string>{PushMessaging::DeviceToken()});
    // Built from the stored id, so the token stays the same for as long as the data folder keeps
    // that id.
    EXPECT_EQ(PushMessaging::DeviceToken(), "device-" + DeviceInfo::UniqueIdentifier());
}

TEST_F(DeviceTest, UnavailablePushServiceGivesNoToken) {
    PushMessaging::SetAvailable(false);
    int tokens = 0;
    PushMessaging::TokenReceived().Subscribe([&](const std::string&) { ++tokens; });
    PushMessaging::SetTokenRegistrationOnInitEnabled(true);
    Task<std::string> token = PushMessaging::GetTokenAsync();
    // One step more than a token needs to arrive, so a count of zero means it isn't coming, not
    // that it is late. The task has to end as faulted, or a caller waiting for it would never go
    // on.
    driver->Step(2);
    EXPECT_EQ(tokens, 0);
    EXPECT_TRUE(token.IsFaulted());
}

TEST_F(DeviceTest, MessagesWaitForAListenerAndKeepTheirDataOrder) {
    PushMessage message;
    message.notification = true;
    message.notificationOpened = true;
    // The keys are deliberately not in alphabetical order, so sorting them on the way would be
    // noticed.
    message.data = {{"z", "1"}, {"a", "2"}};
    PushMessaging::DeliverMessage(message);
    // Several frames pass without a listener, and the message must neither be lost nor used up.
    driver->Step(3);

    std::vector<PushMessage> received;
    PushMessaging::MessageReceived().Subscribe([&](const PushMessage& m) { received.push_back(m); });
    // Delivery happens in the frame after subscribing, and exactly once in spite of the frames
    // that went by before.
    driver->Step(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].notificationOpened);
    EXPECT_EQ(received[0].data, message.data);
}

TEST_F(DeviceTest, SocialSdkInitialisesInTheNextFrameAndForwardsHiding) {
    int completed = 0;
    std::vector<bool> shown;
    // The first callback reports the end of initialisation, the second is kept and told each time
    // the app is hidden or shown.
    SocialSdk::Init([&] { ++completed; }, [&](bool isShown) { shown.push_back(isShown); });
    EXPECT_FALSE(SocialSdk::IsInitialized());
    driver->Step(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(completed, 1);
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);
    // Forwarded at once; no step is needed before the list is compared.
    SocialSdk::SimulateAppShown(false);
    SocialSdk::SimulateAppShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(DeviceTest, SocialSdkCanFailToInitialise) {
    // Has to be set before Init.
    SocialSdk::SetFailInitialization(true);
    int completed = 0;
    SocialSdk::Init([&] { ++completed; });
    driver->Step(1);
    // The callback runs after a failure too, so it says only that the attempt is over. Callers
    // have to ask IsInitialized for the outcome, and an activation without it is not counted.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivationCount(), 0);
}

TEST_F(DeviceTest, DependencyCheckAnswersOnTheMainThreadLater) {
    Task<DependencyStatus> healthy = MessagingDependencies::CheckAndFixDependenciesAsync();
    EXPECT_FALSE(healthy.IsCompleted());
    driver->Step(1);
    // Asserted because the result may be read only from a completed task.
    ASSERT_TRUE(healthy.IsCompleted());
    EXPECT_EQ(healthy.Result(), DependencyStatus::Available);

    // Affects checks started from now on; the finished task above keeps its own result.
    MessagingDependencies::SetStatus(DependencyStatus::UnavailableMissing);
    Task<DependencyStatus> missing = MessagingDependencies::CheckAndFixDependenciesAsync();
    driver->Step(1);
    EXPECT_EQ(missing.Result(), DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(missing.Result()), "UnavailableMissing");

    // Two dependency checks have run by now, and neither has created the default app. Only
    // touching it does.
    EXPECT_FALSE(MessagingDependencies::DefaultAppCreated());
    MessagingDependencies::TouchDefaultApp();
    EXPECT_TRUE(MessagingDependencies::DefaultAppCreated());
}

}  // namespace
