// The whole road of a user's data against the demo backend: a user registers, signs in,
// changes a setting, adds an invoice with a photograph and signs out; on a fresh data folder
// the same user signs in and finds the setting, the invoice and its photograph again (the
// photograph from the storage, then on the device).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "account/manager/AccountManager.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/Guid.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "modules/invoices/controller/InvoiceImageCache.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/settings/FontSizeManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::RegisterResponseData;
using Orvalis::Database::Controller::DatabaseContext;
using Orvalis::Database::Controller::EnvironmentMode;
using Orvalis::DemoBackend::AccountDemoOptions;
using Orvalis::DemoBackend::DemoOptions;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceImageCache;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoicesController;
using Orvalis::User::FontSizeGroup;
using Orvalis::User::InvoicesDataManager;

// Drives the app's own account, settings and invoice components frame by frame against a backend
// running in the same process. The server and its accounts folder live for the whole test, while
// the player, its data folder and the components are replaced halfway to stand for a second
// device. Requests answer through callbacks, so the test starts one, then runs frames until a
// local variable is filled or the frame limit is reached. What the second half finds after signing
// in must therefore have come through the backend.
constexpr int MAX_FRAMES = 100000;
constexpr const char* EMAIL = "ivo@example.invalid";
constexpr const char* PASSWORD = "correct horse";

class InvoicesAgainstDemoBackendTests : public Testing::PlayerFixture {
protected:
    InvoicesAgainstDemoBackendTests() {
        AccountDemoOptions options;
        // A low iteration count keeps registration and the two sign-ins quick.
        options.passwordIterations = 1000;
        // The accounts folder belongs to the server alone and is not one of the app's data
        // folders, so the accounts outlive the change of device.
        server = std::make_unique<Testing::RunningDemoBackend>(
            DemoOptions::DefaultRoot(), Orvalis::DemoBackend::DemoBackend::Limits{}, accounts.Path(), options);
    }

    // The app's parts on the data folder in use: backend client, the settings file with the
    // font size and the invoices, the account manager and the invoices controller.
    void Start() {
        {
            // The scope closes before the first Step, so the backend address and all components
            // are in place before a frame runs.
            Engine::BuildScope scope;
            auto* client = MakeObject("DatabaseContext")->AddComponent<DatabaseContext>();
            client->environmentMode = EnvironmentMode::Staging;
            client->stagingBackendUrl = server->BaseUrl();
            Engine::SceneObject* settings = MakeObject("UserSettings");
            settings->AddComponent<Orvalis::User::UserSettingsController>();
            fontSize = settings->AddComponent<Orvalis::User::FontSizeManager>();
            invoices = settings->AddComponent<InvoicesDataManager>();
            account = MakeObject("AccountManager")->AddComponent<AccountManager>();
            // The module's start-up is not part of this road: its controller stays inactive.
            Engine::SceneObject* module = MakeObject("InvoicesModule");
            module->SetActive(false);
            controller = module->AddComponent<InvoicesController>();
            // A plain component on an object of its own, passed to the image calls as their
            // receiver, since the controller's object is inactive.
            receiver = MakeObject("EditWindow")->AddComponent<Engine::Component>();
        }
        driver->Step(1);
    }
    void StartOnAFreshDataFolder() {
        // Transfers must be finished before the player goes, or their answers would arrive for
        // components that no longer exist.
        Settle();
        // The driver was built on a reference to the player, so it goes first and is created last.
        driver.reset();
        player.reset();
        // The path, the preferences and the default store are process-wide and are not reset by a
        // new player. The path changes first so that what is read afterwards comes from the new
        // folder.
        Engine::Paths::SetPersistentDataPath(second.Path() / "data");
        Engine::Prefs::Reload();
        Engine::SettingsStore::Default().Invalidate();
        player = std::make_unique<Engine::Player>();
        driver = std::make_unique<Engine::TestDriver>(*player);
        Start();
    }
    bool SignIn() {
        account->LogInUsingCredentials(EMAIL, PASSWORD);
        // Being ready for a new request only says that the sign-in has ended; the user object
        // tells whether it succeeded.
        return driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, MAX_FRAMES) && account->User();
    }
    void Settle() {
        EXPECT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, MAX_FRAMES));
        // Two more frames let the app handle the answers of the transfers that have just ended.
        driver->Step(2);
    }

    // Declared before the server, so the server is destroyed before the folder it works on.
    Testing::TempFolder accounts;
    Testing::TempFolder second;
    std::unique_ptr<Testing::RunningDemoBackend> server;
    // Start fills these pointers. After a change of device they point to components of the new
    // player, so copies taken earlier must not be used.
    Orvalis::User::FontSizeManager* fontSize = nullptr;
    InvoicesDataManager* invoices = nullptr;
    AccountManager* account = nullptr;
    InvoicesController* controller = nullptr;
    Engine::Component* receiver = nullptr;
};

TEST_F(InvoicesAgainstDemoBackendTests, TheAccountCarriesSettingsInvoicesAndPhotographsToAFreshDataFolder) {
    ASSERT_TRUE(server->Ok());
    Start();
    std::optional<RegisterResponseData> registered;
    // RegisterUser reports through this event, so the subscription has to come before the call.
    account->OnRegisterResponseDataReceived.Subscribe(
        account, [&](const RegisterResponseData& reply, const std::string&, const std::string&) { registered = reply; });
    account->RegisterUser(EMAIL, PASSWORD);
    ASSERT_TRUE(driver->RunUntil([&] { return registered.has_value(); }, MAX_FRAMES));
    ASSERT_TRUE(registered->IsSuccess) << registered->Message.value_or("");
    ASSERT_TRUE(SignIn());

    fontSize->SetFontSizeGroup(FontSizeGroup::Small);
    const std::string invoiceId = Engine::Guid::NewGuid().ToString();
    const std::string photoId = Engine::Guid::NewGuid().ToString();
    auto photo = std::make_shared<Engine::Texture2D>(120, 80);
    // One colour for each pixel: 120 * 80 = 9600 entries.
    photo->SetPixels32(std::vector<Engine::Color32>(120 * 80, Engine::Color32(30, 120, 200, 255)));
    photo->Apply();
    // The texture's name serves as the image id: the upload below is expected to report exactly
    // this text.
    photo->SetName(photoId);
    std::optional<std::vector<std::string>> uploaded;
    std::optional<std::string> failed;
    controller->SaveInvoiceImages(
        invoiceId, {photo}, [&](std::vector<std::string> ids) { uploaded = ids; }, [&](const std::string& e) { failed = e; },
        receiver);
    // Waits for either callback, so a failed upload ends the wait at once and the next line prints
    // its reason.
    ASSERT_TRUE(driver->RunUntil([&] { return uploaded || failed; }, MAX_FRAMES));
    ASSERT_TRUE(uploaded.has_value()) << failed.value_or("");
    EXPECT_EQ(*uploaded, std::vector<std::string>{photoId}) << "signed in: it went to the storage";
    Invoice invoice = Invoice::Create(InvoiceContentType::InvoiceAndGuarantee);
    invoice.Id = invoiceId;
    invoice.Title = "Perilica rublja";
    invoice.PriceFormat = "499.90";
    invoice.ImageIds = {photoId};
    controller->AddOrUpdateInvoice(invoice);

    std::optional<bool> signedOut;
    account->LogOutUser([&](bool ok, std::string) { signedOut = ok; });
    // The change of folder waits for the sign-out to report. The setting and the invoice have to
    // be on the backend by then, as nothing local is carried over.
    ASSERT_TRUE(driver->RunUntil([&] { return signedOut.has_value(); }, MAX_FRAMES));
    ASSERT_TRUE(*signedOut);

    StartOnAFreshDataFolder();
    // Taken before signing in: the new folder knows neither the invoice nor the photograph, so
    // whatever appears later was fetched.
    EXPECT_TRUE(invoices->Invoices.empty());
    EXPECT_FALSE(InvoiceImageCache::Default().Contains(InvoiceImageCache::Key(invoiceId, photoId)));
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(fontSize->FontSizeGroup, FontSizeGroup::Small);
    // An invoice created as InvoiceAndGuarantee also appears in the Guarantee list, and the search
    // finds "Perilica rublja" in any case.
    auto found = controller->GetInvoices(InvoiceContentType::Guarantee, "perilica");
    ASSERT_EQ(found.size(), 1u);
    // The price keeps its trailing zero on the way through the backend; a floating-point round
    // trip would give 499.9.
    EXPECT_EQ(found[0].Price()->ToString(), "499.90");
    ASSERT_EQ(found[0].ImageIds, std::vector<std::string>{photoId});

    std::optional<InvoicesController::TextureList> shown;
    controller->GetInvoiceImages(invoiceId, found[0].ImageIds, [&](InvoicesController::TextureList t) { shown = t; }, {},
                                 receiver);
    ASSERT_TRUE(driver->RunUntil([&] { return shown.has_value(); }, MAX_FRAMES));
    ASSERT_EQ(shown->size(), 1u);
    EXPECT_EQ(shown->at(0)->Name(), photoId);
    EXPECT_EQ(shown->at(0)->Width(), 120);
    EXPECT_EQ(shown->at(0)->Height(), 80);
    EXPECT_TRUE(InvoiceImageCache::Default().Contains(InvoiceImageCache::Key(invoiceId, photoId)))
        << "kept on the new device once shown";
    // Ends with no transfer running, before the locals captured by the callbacks and the fixture
    // go away.
    Settle();
}

}  // namespace
