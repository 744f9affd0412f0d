// The loyalty services the shell and the onboarding call: the camera's start, the camera
// gallery requests, leaving the code scanner, and the saveable that keeps the user's cards.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "data/settings/UserSettingsController.hpp"
#include "engine/device/camera/CameraSources.hpp"
#include "engine/device/camera/PictureFrameSource.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/device/codes/CodeDecodeController.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Database::Models::LoyaltyProviderCategory;
using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;
using Orvalis::User::LoyaltyFavoritesManager;
using Orvalis::User::UserSettingsController;

// Shared setup for the camera, scanner and saveable tests. Each test runs against a replaced
// camera source that films a picture from the temp folder, so no real device is needed and the
// size of the picture (64x48) is known to the checks.
class LoyaltyServicesTest : public Testing::PlayerFixture {
protected:
    LoyaltyServicesTest() {
        // The default store is reached through a static accessor and so outlasts a single test; it
        // is invalidated first so that settings held from an earlier test cannot leak into this
        // one.
        Engine::SettingsStore::Default().Invalidate();
        // The device's camera films one grey 64x48 picture.
        Engine::Texture2D picture(64, 48);
        picture.SetPixels32(std::vector<Engine::Color32>(64 * 48, Engine::Color32(100, 100, 100)));
        std::vector<std::uint8_t> png = picture.EncodeToPNG();
        cameraPicture = temp.Path() / "camera.png";
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the picture is complete on disk before a camera source opens it.
        std::ofstream(cameraPicture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // This has to come after cameraPicture is set, because UseCamera copies the path when it
        // is called. Torch without focus lets the tests tell the two capabilities apart.
        UseCamera(true, {.torch = true, .focus = false});
    }
    // The override's lambda holds a pointer to this fixture and writes cameraSource through it, so
    // it must be gone before the fixture is.
    ~LoyaltyServicesTest() override { Engine::CameraSources::SetOverride({}); }

    // Installs a factory in place of the device cameras. With present false the source is made
    // with an empty picture list, which the controller sees as a device without a camera. Calling
    // it again replaces the factory, but a controller that has already been set up keeps what it
    // has.
    void UseCamera(bool present, Engine::CameraCapabilities capabilities = {}) {
        std::vector<std::filesystem::path> pictures;
        if (present) pictures.push_back(cameraPicture);
        Engine::CameraSources::SetOverride([pictures, capabilities, this] {
            auto source = std::make_unique<Engine::PictureFrameSource>(pictures, capabilities);
            // The raw pointer is taken before ownership moves to the caller. It lets a test look
            // at the facing and torch of the source the controller uses, and it is valid just as
            // long as the owner keeps the source.
            cameraSource = source.get();
            return source;
        });
    }

    // Builds the controller without initializing it, so a test can still change cameraMode, the
    // fitter or the preview before the start. Without a preview, previewImage and ui stay unset,
    // which is the failing case of InitializeCamera.
    DeviceCameraController* MakeCamera(bool withPreview) {
        auto* camera = MakeObject("Camera")->AddComponent<DeviceCameraController>();
        if (withPreview) {
            preview = Engine::RectTransform::Create("Preview")->Object();
            camera->previewImage = preview->AddComponent<Engine::RawImage>();
            camera->ui = preview;
        }
        return camera;
    }
    Engine::SceneObject* preview = nullptr;
    std::filesystem::path cameraPicture;
    // Written when the factory runs, so null means that no source has been asked for yet.
    Engine::PictureFrameSource* cameraSource = nullptr;
};

TEST_F(LoyaltyServicesTest, CameraStartsOnceAndOnlyWhenItCan) {
    DeviceCameraController* camera = MakeCamera(false);
    camera->InitializeCamera();
    // A missing preview image logs the error and gives up without using up the one start: the same
    // controller still initializes further down, once it has an image and an active object.
    EXPECT_EQ(log.Count("Error: Preview Image Can't Be Null ", Engine::LogLevel::Error), 1);
    EXPECT_FALSE(camera->HasCamera());

    camera->Object()->SetActive(false);
    camera->previewImage = MakeObject("Preview")->AddComponent<Engine::RawImage>();
    camera->InitializeCamera();
    EXPECT_FALSE(camera->IsInitialized()) << "an inactive object does not use up the start";

    camera->Object()->SetActive(true);
    camera->InitializeCamera();
    EXPECT_TRUE(camera->IsInitialized());
    EXPECT_TRUE(camera->HasCamera());
    // The count is taken after the first successful start and compared with itself, so the check
    // holds however many lines that start logged; a second start would raise it.
    int created = log.Count("camera created");
    camera->InitializeCamera();
    EXPECT_EQ(log.Count("camera created"), created);
}

TEST_F(LoyaltyServicesTest, WithoutADeviceCameraTheControllerHasNoPreview) {
    UseCamera(false);
    DeviceCameraController* camera = MakeCamera(true);
    camera->InitializeCamera();
    // The two flags differ here: IsInitialized tells that the set-up has run, HasCamera that it
    // found a device. A set-up that finds nothing still counts as done.
    EXPECT_TRUE(camera->IsInitialized());
    EXPECT_FALSE(camera->HasCamera());
    EXPECT_EQ(camera->PreviewTexture(), nullptr) << "no preview texture: the screens take the no-camera path";
    EXPECT_FALSE(camera->HasTorch());
    EXPECT_FALSE(camera->HasFocus());
    int started = 0;
    camera->OnPreviewStarted.Subscribe(camera, [&] { ++started; });
    // Each of these calls must do nothing when there is no device. The steps afterwards give a
    // late preview start the chance to show up in the counter.
    camera->StartWork();
    camera->SetTorchOn(true);
    camera->tapFocus();
    camera->swithCamera();
    driver->Step(3);
    EXPECT_FALSE(camera->IsPlaying());
    EXPECT_EQ(started, 0);

    // A camera plugged in later is not taken up: the camera is set up once per run.
    UseCamera(true);
    camera->InitializeCamera();
    EXPECT_FALSE(camera->HasCamera());
}

TEST_F(LoyaltyServicesTest, StopWorkBeforeSetUpOnlyEmptiesThePreview) {
    DeviceCameraController* camera = MakeCamera(true);
    // A small texture is put in by hand as a leftover picture; without it the null check after
    // StopWork would pass even if nothing had been cleared.
    camera->previewImage->SetTexture(std::make_shared<Engine::Texture2D>(4, 4));
    camera->StopWork();
    EXPECT_EQ(camera->previewImage->GetTexture(), nullptr);
    EXPECT_FALSE(camera->IsInitialized());
    EXPECT_FALSE(camera->HasCamera());
    EXPECT_EQ(cameraSource, nullptr) << "no device was touched";
}

TEST_F(LoyaltyServicesTest, ThePreviewFitsTheCameraAndMirrorsTheFrontOne) {
    DeviceCameraController* camera = MakeCamera(true);
    auto* fitter = preview->AddComponent<Engine::AspectRatioFitter>();
    camera->previewAspectFitter = fitter;
    // The mode is set before InitializeCamera because the device is opened with it: 1 asks for the
    // front camera and 0, seen after the switch below, for the back one.
    camera->cameraMode = 1;
    int started = 0;
    camera->OnPreviewStarted.Subscribe(camera, [&] { ++started; });
    camera->InitializeCamera();
    ASSERT_NE(camera->PreviewTexture(), nullptr) << "the preview texture exists once the device opens";
    EXPECT_EQ(cameraSource->Facing(), Engine::CameraFacing::Front);
    EXPECT_TRUE(camera->HasTorch());
    EXPECT_FALSE(camera->HasFocus());
    auto* rect = preview->GetComponent<Engine::RectTransform>();

    // The front camera started twice stays mirrored.
    for (int round = 1; round <= 2; ++round) {
        // Two rounds show that the mirroring is set and not multiplied in. If each start flipped
        // the scale's sign, round 1 would give -1 and round 2 would give +1.
        camera->StartWork();
        driver->Step();
        EXPECT_EQ(started, round);
        EXPECT_EQ(camera->previewImage->GetTexture(), camera->PreviewTexture());
        // The ratio comes from the filmed picture: 64 / 48, about 1.33.
        EXPECT_FLOAT_EQ(fitter->AspectRatio(), 64.f / 48.f);
        EXPECT_FLOAT_EQ(rect->LocalScale().x, -1);
        camera->StopWork();
        EXPECT_EQ(camera->previewImage->GetTexture(), nullptr);
        EXPECT_FALSE(camera->IsPlaying());
    }

    // Back to the back camera while it runs: shown the right way round again.
    camera->StartWork();
    camera->swithCamera();
    EXPECT_EQ(camera->CameraMode(), 0);
    EXPECT_EQ(cameraSource->Facing(), Engine::CameraFacing::Back);
    driver->Step();
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    // The two rounds gave 2 starts. StartWork and the switch right after it have no step between
    // them and together add one more, so the count is 3.
    EXPECT_EQ(started, 3);

    camera->SetTorchOn(true);
    // The controller's flag and the device's own state are both checked, since a toggle that
    // changed just one of them would leave the torch button out of step with the lamp.
    EXPECT_TRUE(cameraSource->TorchOn());
    camera->toggleTorch();
    EXPECT_FALSE(camera->IsTorchOn());
    EXPECT_FALSE(cameraSource->TorchOn());
}

TEST_F(LoyaltyServicesTest, APreviewWithoutAFitterKeepsItsLayout) {
    DeviceCameraController* camera = MakeCamera(true);
    camera->InitializeCamera();
    camera->StartWork();
    driver->Step();
    // The missing fitter is logged but does not stop the preview: the camera's texture is still
    // put on the image.
    EXPECT_EQ(log.Count("DeviceCameraController PreviewStart No previewAspectFitter"), 1);
    EXPECT_EQ(camera->previewImage->GetTexture(), camera->PreviewTexture());
}

TEST_F(LoyaltyServicesTest, HomeViewsAskForTheCameraGallery) {
    auto* manager = MakeObject("Onboarding")->AddComponent<OnboardingManagerSingleton>();
    std::vector<std::pair<SlideGalleryType, std::optional<SlideGalleryModuleType>>> requests;
    // The module is optional in the event, so the requests are kept as pairs and compared whole.
    // Three tags go in and two requests come out, in the order of the views; the promotions view
    // asks for nothing.
    manager->OnboardingRequestEvent.Subscribe(manager, [&](SlideGalleryType t, std::optional<SlideGalleryModuleType> m) {
        requests.emplace_back(t, m);
    });
    DeviceCameraController* camera = MakeCamera(true);
    for (const char* tag : {"invoices_module_home_view", "loyalty_module_home_view", "promotions_module_home_view"})
        camera->OnModuleViewOpened(tag);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::make_pair(SlideGalleryType::CameraPermission,
                                          std::optional<SlideGalleryModuleType>(SlideGalleryModuleType::InvoicesModule)));
    EXPECT_EQ(requests[1], std::make_pair(SlideGalleryType::CameraPermission,
                                          std::optional<SlideGalleryModuleType>(SlideGalleryModuleType::LoyaltyModule)));
}

TEST_F(LoyaltyServicesTest, ExitLeavesTheScannerWithoutAResult) {
    DeviceCameraController* camera = MakeCamera(true);
    camera->InitializeCamera();
    camera->StartWork();
    camera->SetTorchOn(true);
    // Torch, camera, preview and decoder are all switched on before Exit, so that finding them off
    // afterwards proves that Exit did it.
    camera->ShowRenderImage(true);

    auto* scanObject = MakeObject("CodeScan");
    auto* scan = scanObject->AddComponent<CodeScan>();
    auto* input = MakeObject("Name", scanObject)->AddComponent<Engine::InputField>();
    // The spaces around the name are there on purpose: the callback must receive it trimmed, as
    // "Moja kartica".
    input->SetText("  Moja kartica ");
    scan->customNameInputField = input;
    auto* decoder = scanObject->AddComponent<Engine::CodeDecodeController>();
    scan->decodeController = decoder;
    decoder->StartWork();
    EXPECT_EQ(CodeScan::Instance.Get(), scan);

    std::vector<std::string> calls;
    // The checks inside the callback pin the order within Exit: the torch and the camera are
    // already off when onScanComplete runs, so a screen opened from it does not compete with a
    // running camera. Leaving reports no success and an empty code, but still passes the typed
    // name.
    scan->onScanComplete = [&](bool success, const std::string& name, const std::string& code) {
        EXPECT_FALSE(success);
        EXPECT_EQ(name, "Moja kartica");
        EXPECT_EQ(code, "");
        EXPECT_FALSE(camera->IsTorchOn());
        EXPECT_FALSE(camera->IsPlaying());
        calls.push_back("complete");
    };
    scan->onDone = [&] { calls.push_back("done"); };
    scan->Exit();
    // onScanComplete comes before onDone, and each runs once; a swapped order or a repeated call
    // changes this list.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "done"}));
    EXPECT_FALSE(decoder->IsWorking());
    EXPECT_FALSE(preview->ActiveSelf()) << "the preview is hidden";

    Engine::Destroy(scanObject);
    // The static Instance is checked after a step, which lets the destruction be carried through;
    // it must then be empty and not point at the dead scanner.
    driver->Step();
    EXPECT_EQ(CodeScan::Instance.Get(), nullptr);
}

class LoyaltySaveableTest : public LoyaltyServicesTest {
protected:
    // Initialize is called by hand, and loading is left to the test, so that stored keys can be
    // prepared before the manager reads them.
    LoyaltyFavoritesManager* MakeManager() {
        auto* manager = MakeObject("Settings")->AddComponent<LoyaltyFavoritesManager>();
        manager->Initialize();
        return manager;
    }
};

TEST_F(LoyaltySaveableTest, KeysAreWrittenBackExactlyAsTheyCame) {
    using CardData = LoyaltyFavoritesManager::LoyaltyCardData;
    using AppData = LoyaltyFavoritesManager::LoyaltyAppData;
    // The keys are written before the manager exists, as left by an earlier run. The values cover
    // a non-ASCII name, empty codes and a card the user made, and the last key belongs to other
    // code, so it shows whether a save disturbs its neighbours.
    UserSettingsController::Save("SelectedLoyaltyProviderCategories",
                                 std::vector<LoyaltyProviderCategory>{LoyaltyProviderCategory::Sport,
                                                                      LoyaltyProviderCategory::Other});
    UserSettingsController::Save("allSavedCards",
                                 std::map<std::string, CardData>{{"12", CardData{false, "Dućan", "385123", "", true, 4}},
                                                                 {"custom-1", CardData{true, "Teretana", "", "QR-9", false, 0}}});
    UserSettingsController::Save("loyaltyAppDataCollection", std::map<std::string, AppData>{{"12", AppData{true, 2}}});
    UserSettingsController::Save("favorites", std::vector<std::string>{"someone else's key"});
    std::string before = Engine::SettingsStore::Default().LoadRawString().value_or("");

    LoyaltyFavoritesManager* manager = MakeManager();
    EXPECT_EQ(LoyaltyFavoritesManager::Instance.Get(), manager);
    EXPECT_TRUE(manager->OnLoadUserSettings());
    EXPECT_EQ(manager->allSavedCards["12"].Clicks, 4);
    EXPECT_EQ(manager->SelectedLoyaltyProviderCategories.size(), 2u);
    EXPECT_TRUE(manager->OnSaveUserSettings());
    // The whole raw text is compared, so a changed key order, number format or dropped field fails
    // as well as a wrong value.
    EXPECT_EQ(Engine::SettingsStore::Default().LoadRawString().value_or(""), before);

    // And the save pass does write what the manager holds.
    manager->allSavedCards["12"].Clicks = 5;
    EXPECT_TRUE(manager->OnSaveUserSettings());
    // Clicks went from 4 to 5 and is read back from the store. Without this, a save pass that
    // wrote nothing at all would satisfy the comparison above.
    EXPECT_EQ(UserSettingsController::Load("allSavedCards", std::map<std::string, CardData>{}).at("12").Clicks, 5);
}

TEST_F(LoyaltySaveableTest, EmptyCategorySelectionBecomesEveryCategory) {
    LoyaltyFavoritesManager* manager = MakeManager();
    EXPECT_TRUE(manager->OnLoadUserSettings());
    // Nothing is stored under the key here, and loading still succeeds by filling in all 14
    // categories in ascending enum order, from GeneralGoods to Other.
    ASSERT_EQ(manager->SelectedLoyaltyProviderCategories.size(), 14u);
    EXPECT_EQ(manager->SelectedLoyaltyProviderCategories.front(), LoyaltyProviderCategory::GeneralGoods);
    EXPECT_EQ(manager->SelectedLoyaltyProviderCategories.back(), LoyaltyProviderCategory::Other);
    EXPECT_TRUE(std::is_sorted(manager->SelectedLoyaltyProviderCategories.begin(),
                               manager->SelectedLoyaltyProviderCategories.end()));
}

TEST_F(LoyaltySaveableTest, AnUnreadableKeyIsNeverOverwritten) {
    // An array of numbers is stored where the manager expects a map of cards, so this key cannot
    // be parsed.
    UserSettingsController::Save("allSavedCards", std::vector<int>{1, 2, 3});
    LoyaltyFavoritesManager* manager = MakeManager();
    EXPECT_FALSE(manager->OnLoadUserSettings());
    // The load reports the failure, yet the later save succeeds and skips the key. If the manager
    // wrote its empty map instead, the user's stored cards would be lost after one bad read.
    EXPECT_TRUE(manager->OnSaveUserSettings());
    EXPECT_EQ(UserSettingsController::Load("allSavedCards", std::vector<int>{}), (std::vector<int>{1, 2, 3}));
}

}  // namespace
