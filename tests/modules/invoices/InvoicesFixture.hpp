/*
 * Gives the invoice tests a running app, canned server replies and an account they can set by
 * hand. A test calls Open first, because it starts the app, adds the account and fills in the
 * controller that SignIn, Save, Get and Delete depend on. Those last three only start an image
 * operation and return a shared outcome at once. Finish then steps the app until that outcome has
 * been called back and no web transfer is left running.
 */
#pragma once
// The invoices module open on the app's main scene, its backend on the loopback server, an
// account that tests sign in and out, and photographs made to order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/invoices/controller/InvoiceImageCache.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/screens/InvoicesScreens.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace InvoicesTesting {

using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::ApplicationManagement::IAccountService;
using Orvalis::Database::Models::ApplicationUser;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceImageCache;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoicesController;
using TextureList = InvoicesController::TextureList;

inline const char* INIT_PATH = "/api/invoices/initialization_optimized";
// Fixed and distinct ids, so that tests can work out the routes and cache keys of a photograph in
// advance.
inline const char* INVOICE = "6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
inline const char* PHOTO_A = "a1111111-1111-4111-8111-111111111111";
inline const char* PHOTO_B = "b2222222-2222-4222-8222-222222222222";
inline const char* PHOTO_C = "c3333333-3333-4333-8333-333333333333";

// The account as the module sees it: a user or none.
class FakeAccount : public Engine::Component, public IAccountService {
public:
    // The pointer is only lent: the account keeps ownership, and another SignIn replaces the
    // object behind it.
    ApplicationUser* User() const override { return user.get(); }
    UserChangedEvent& ApplicationUserChangedEvent() override { return changed; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return details; }
    // Drops the callback without calling it, so code that waits for this save to finish would wait
    // for good.
    void SaveAppData(std::optional<std::string>, AppDataCallback) override {}
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return nullptr; }
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override { return nullptr; }
    // Registers this component as the account service, which is why Open adds it before it opens
    // the module.
    void Awake() override { Engine::Service<IAccountService>::Provide(this); }
    // The bearer of the signed-in user, no refresh (the real one is tested on its own).
    Engine::Task<Orvalis::ApplicationManagement::AuthorisedReply> SendAuthorised(RequestMaker make) override {
        return Send(std::move(make), token);
    }
    // Static and with its arguments by value, so the request and token live in the coroutine
    // itself. A request under way does not touch the component again, and a later SignIn does not
    // change its bearer.
    static Engine::Task<Orvalis::ApplicationManagement::AuthorisedReply> Send(RequestMaker make, std::string token) {
        Engine::WebRequest request = make();
        request.SetRequestHeader("Authorization", "Bearer " + token);
        co_await request.Send();
        Orvalis::ApplicationManagement::AuthorisedReply reply;
        reply.Result = request.Result();
        reply.ResponseCode = request.ResponseCode();
        reply.Error = request.Error();
        reply.Text = request.Text();
        // A failed request also ends here, with its result, code and error filled in; nothing is
        // thrown or tried again.
        co_return reply;
    }

    std::shared_ptr<ApplicationUser> user;
    std::string token;
    UserChangedEvent changed;
    Engine::Event<> details;
};

// What one image operation called back.
template <class T>
struct Outcome {
    std::optional<T> success;
    std::optional<std::string> error;
    // Counts successes and errors together, so a test can tell an operation that answered once
    // from one that answered twice.
    int calls = 0;
    bool Done() const { return calls > 0; }
};

class InvoicesFixture : public ShellTesting::ShellFixture {
protected:
    InvoicesFixture() {
        showPrivacyPolicy = false;
        Orvalis::Invoices::RegisterInvoicesScreens();
        // Prepared before Open, so the module's start-up request finds an answer: a record without
        // promotions.
        server.SetJson("GET", INIT_PATH, R"({"SpecialPromotions": []})");
        addParts = [](Orvalis::MainSceneParts& parts) { Orvalis::Invoices::AddToMainScene(parts); };
    }

    // The order matters: the app starts, the account joins the scene and gets a frame, and only
    // then does the module open. Waiting up to 600 frames lets the controller finish initializing.
    // A failed assertion leaves only this method, not the test that called it.
    void Open() {
        StartApp();
        account = scene->AddComponent<FakeAccount>();
        driver->Step();
        app->OpenModule("InvoicesModule");
        controller = InvoicesController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
    // Sets the user and token silently. The changed event is not raised, so anything that listens
    // for it hears nothing until a test raises it.
    void SignIn(const std::string& token = "access-1") {
        account->user = std::make_shared<ApplicationUser>();
        account->token = token;
    }

    // A photograph of the given size in one colour, named with its image id.
    static std::shared_ptr<Engine::Texture2D> Photo(const std::string& id, int width = 64, int height = 48,
                                                    Engine::Color32 colour = {200, 40, 40, 255}) {
        auto texture = std::make_shared<Engine::Texture2D>(width, height);
        // The width is widened before multiplying, so the pixel count is not computed in int.
        texture->SetPixels32(std::vector<Engine::Color32>(static_cast<std::size_t>(width) * height, colour));
        texture->Apply();
        texture->SetName(id);
        return texture;
    }
    static std::vector<unsigned char> JpegOf(int width, int height) {
        auto bytes = Photo("x", width, height)->EncodeToJPG(80);
        return {bytes.begin(), bytes.end()};
    }

    // The route must bring its own slashes at both ends: "/x/" gives /api/x/, then the invoice id,
    // a slash and the image id with .jpg.
    std::string Route(const char* route, const std::string& image, const std::string& invoice = INVOICE) const {
        return std::string("/api") + route + invoice + "/" + image + ".jpg";
    }
    // The link route answers an address on the server's storage path.
    void ServeLink(const char* route, const std::string& image, const std::string& storagePath) {
        // Answers for the default invoice only, and only with the address; the photograph at the
        // storage path has to be served separately.
        server.SetText("GET", Route(route, image), server.Url(storagePath));
    }

    InvoiceImageCache Cache() const { return InvoiceImageCache::Default(); }
    std::string Key(const std::string& image) const { return InvoiceImageCache::Key(INVOICE, image); }

    using IdsOutcome = std::shared_ptr<Outcome<std::vector<std::string>>>;
    using TexturesOutcome = std::shared_ptr<Outcome<TextureList>>;

    IdsOutcome Save(const TextureList& photos, const std::string& invoice = INVOICE) {
        auto outcome = std::make_shared<Outcome<std::vector<std::string>>>();
        controller->SaveInvoiceImages(invoice, photos, IdsInto(outcome), ErrorInto(outcome));
        return outcome;
    }
    TexturesOutcome Get(const std::vector<std::string>& ids, const std::string& invoice = INVOICE) {
        auto outcome = std::make_shared<Outcome<TextureList>>();
        controller->GetInvoiceImages(invoice, ids, [outcome](TextureList t) { outcome->success = t, ++outcome->calls; },
                                     ErrorInto(outcome));
        return outcome;
    }
    IdsOutcome Delete(const std::vector<std::string>& ids, const std::string& invoice = INVOICE) {
        auto outcome = std::make_shared<Outcome<std::vector<std::string>>>();
        controller->DeleteInvoiceImages(invoice, ids, IdsInto(outcome), ErrorInto(outcome));
        return outcome;
    }
    // The callback shares ownership of the outcome, so an answer that arrives after the test has
    // let go of it still writes to a live object.
    static InvoicesController::IdsCallback IdsInto(const IdsOutcome& outcome) {
        return [outcome](std::vector<std::string> ids) { outcome->success = ids, ++outcome->calls; };
    }
    template <class O>
    static InvoicesController::ErrorCallback ErrorInto(const O& outcome) {
        return [outcome](const std::string& e) { outcome->error = e, ++outcome->calls; };
    }
    template <class O>
    bool Finish(const O& outcome, int frames = 2000) {
        // Waiting for the transfers as well keeps a request from running on into the next check.
        // The result is false when the frames run out first.
        return driver->RunUntil([&] { return outcome->Done() && Engine::WebRequest::ActiveTransfers() == 0; }, frames);
    }

    // Both are null until Open has run.
    FakeAccount* account = nullptr;
    InvoicesController* controller = nullptr;
};

}  // namespace InvoicesTesting
