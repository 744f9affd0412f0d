// The invoices controller: its start-up, the record facade, and the photo storage: the
// arguments refused at once, the device cache of one JPEG file per photograph, the storage
// steps through presigned addresses (with their messages and orders), ids that are no GUIDs,
// addresses on foreign hosts, a stalled upload, and work that outlives the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "engine/image/ImageCodec.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "support/FixedLocale.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using namespace InvoicesTesting;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Windows::MessageWindow;

class InvoicesControllerTests : public InvoicesFixture {};

// Turns the text body of a recorded request into bytes, so it can be compared with a file read
// from the cache.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(InvoicesControllerTests, StartsLikeTheOtherModules) {
    // The delayed reply keeps the start-up open for a while, so the steps before it completes can
    // be looked at one by one.
    server.SetDelay("GET", INIT_PATH, 0.2);
    StartApp();
    driver->Step();
    app->OpenModule("InvoicesModule");
    controller = InvoicesController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    driver->Step();
    // Guards the calls to back() below, which are undefined on an empty list.
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "invoices_module");
    EXPECT_EQ(loggedEvents.back().eventName, "invoices_module_started");
    // The started event is already logged after this one step while the request is not yet out, so
    // the event does not depend on the server's answer.
    EXPECT_TRUE(server.RequestsTo("GET", INIT_PATH).empty()) << "one frame passes first";
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    EXPECT_EQ(server.RequestsTo("GET", INIT_PATH).at(0).query, "");
    ASSERT_NE(controller->Data, nullptr);
    EXPECT_TRUE(app->CurrentModule()->initializerScreenCanvasGroup->Object()->ActiveSelf());
}

// The silent case ends through the time limit and the failing one through the server's 500. In
// both the module closes, one message is shown, and the later time check must not replace that
// message.
TEST_F(InvoicesControllerTests, ALateOrFailedStartClosesTheModuleOnce) {
    struct Case {
        const char* name;
        int status;
        double delay;
        // With nullptr the exact text is left open, and the test only asks that it differs from
        // the message for a start that took too long.
        const char* shown;
    } cases[] = {{"silent", 200, 60, "Došlo je do greške u učitavanju. Molimo pokušajte ponovo."},
                 {"failing", 500, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetJson("GET", INIT_PATH, "{}", c.status);
        server.SetDelay("GET", INIT_PATH, c.delay);
        StartApp();
        driver->Step();
        app->OpenModule("InvoicesModule");
        // Longer frames make the wait short to run: 200 frames of 0.25 seconds span 50 seconds,
        // which is less than the 60 second delay, so the silent case can't close because of a late
        // reply.
        driver->SetFrameLength(0.25);
        ASSERT_TRUE(driver->RunUntil([&] { return app->CurrentModule() == nullptr; }, 200));
        auto* message = windows->GetWindow<MessageWindow>();
        ASSERT_TRUE(message && message->IsOpen());
        if (c.shown) {
            EXPECT_EQ(message->MessageText(), c.shown);
        } else {
            EXPECT_NE(message->MessageText(), "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.");
        }
        std::string shown = message->MessageText();
        // Sixty frames of 0.25 seconds are 15 seconds, enough to pass the 9-second check even when
        // the module closed right after opening.
        driver->Step(60);
        EXPECT_EQ(message->MessageText(), shown) << "the 9-second check does nothing more";
        // The normal frame length comes back and the old scene goes before the next case starts
        // the app again.
        driver->SetFrameLength(1.0 / 60);
        Engine::Destroy(scene);
        driver->Step();
    }
}

TEST_F(InvoicesControllerTests, TheRecordFacadeForwardsToTheStore) {
    Open();
    Invoice invoice = Invoice::Create();
    invoice.Id = INVOICE;
    invoice.Title = "Perilica";
    controller->AddOrUpdateInvoice(invoice);
    // The search text "peril" finds "Perilica", so the match ignores case and accepts a part of
    // the title. The empty optional leaves the first filter out.
    ASSERT_EQ(controller->GetInvoices(std::nullopt, "peril").size(), 1u);
    EXPECT_TRUE(controller->RemoveInvoice(INVOICE));
    // Removing the same id again reports false and is not an error.
    EXPECT_FALSE(controller->RemoveInvoice(INVOICE));
    EXPECT_TRUE(controller->GetInvoices(std::nullopt, "").empty());
}

// The user is signed in, so a refused call can't be silent merely because signed-out work stays
// off the network.
TEST_F(InvoicesControllerTests, RefusedArgumentsCallBackAtOnce) {
    Open();
    SignIn();
    auto unnamed = Photo("");
    // Photograph ids become part of file names and routes, so a name like this could otherwise
    // lead out of the cache folder.
    auto notAGuid = Photo("../../prefs");
    struct Case {
        const char* name;
        std::string invoice;
        TextureList photos;
        const char* error;  // nullptr: an empty success
    } cases[] = {
        {"no invoice id", "", {Photo(PHOTO_A)}, "Invoice ID can't be empty!"},
        {"invoice id no GUID", "invoice-1", {Photo(PHOTO_A)}, "Invoice ID is not a valid ID!"},
        {"no photographs", INVOICE, {}, nullptr},
        {"only unnamed or foreign names", INVOICE, {unnamed, notAGuid, nullptr}, "Invoice Image ID Byte Array Dictionary is empty!"},
    };
    // An empty list and a list with nothing usable end differently: the first is a success with no
    // ids, the second an error. The invoice id is checked before the photographs, so the first two
    // cases log no warnings about images.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = Save(c.photos, c.invoice);
        // No frame has run since Save, so a count of one shows that the answer came from within
        // the call itself.
        ASSERT_EQ(outcome->calls, 1) << "before the call returns";
        if (c.error) {
            EXPECT_EQ(outcome->error, c.error);
        } else {
            // The optional must hold a list and the list must be empty; a missing success would
            // fail this comparison.
            EXPECT_EQ(outcome->success, std::vector<std::string>{});
        }
    }
    // The two come from the photograph without a name and from the null entry, which is treated
    // the same way. The invalid one is the name with the path in it.
    EXPECT_EQ(log.Count("Empty ImageID, skipping!", Engine::LogLevel::Warning), 2);
    EXPECT_EQ(log.Count("Invalid ImageID, skipping!", Engine::LogLevel::Warning), 1);
    auto got = Get({PHOTO_A}, "");
    EXPECT_EQ(got->error, "Invoice ID can't be empty!");
    auto gotNothing = Get({"", "not-a-guid"});
    ASSERT_EQ(gotNothing->calls, 1);
    EXPECT_TRUE(gotNothing->success->empty());
    // These are 32 hex digits without hyphens, which some GUID readers accept but this check does
    // not.
    auto deleted = Delete({PHOTO_A}, "6F1C2D3E4A5B4C6D8E7F9A0B1C2D3E4F");
    EXPECT_EQ(deleted->error, "Invoice ID is not a valid ID!") << "only the 36-character form";
    // A few frames pass first, so a request started in the background would have been recorded by
    // now.
    driver->Step(5);
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.path.find("/api/user/"), std::string::npos) << request.method << " " << request.path;
    EXPECT_FALSE(std::filesystem::exists(Cache().Folder())) << "nothing cached";
}

TEST_F(InvoicesControllerTests, SignedOutPhotographsStayOnTheDeviceAsJpegFiles) {
    Open();
    server.ClearRequests();
    // The unnamed photograph in the middle is dropped without failing the call, and the other two
    // keep their order in the result.
    auto outcome = Save({Photo(PHOTO_A, 64, 48), Photo(""), Photo(PHOTO_B, 20, 30)});
    EXPECT_FALSE(outcome->Done()) << "the encoding goes on in the background";
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome->success, (std::vector<std::string>{PHOTO_A, PHOTO_B}));
    EXPECT_EQ(server.RequestCount(), 0) << "nothing goes to the network";
    // The sizes differ from each other, so a mix-up of the two files would show. JPEG loses
    // detail, so the test compares width and height and not the pixels.
    for (auto [id, width, height] : {std::tuple{PHOTO_A, 64, 48}, std::tuple{PHOTO_B, 20, 30}}) {
        auto path = Cache().PathOf(Key(id));
        EXPECT_EQ(path.filename().string(), std::string(INVOICE) + "_" + id + ".jpg");
        auto bytes = Cache().Read(Key(id));
        ASSERT_TRUE(bytes.has_value()) << id;
        EXPECT_TRUE(Engine::ImageCodec::IsJpeg(*bytes));
        auto decoded = Engine::Texture2D::Decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width(), width);
        EXPECT_EQ(decoded->Height(), height);
        // Exactly read and write for the owner: the mask keeps just the permission bits, and a
        // right for the group or others would fail the comparison.
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // Signed in later: nothing uploads what was saved signed out.
    SignIn();
    // Thirty frames give an upload triggered by the sign-in time to appear.
    driver->Step(30);
    EXPECT_EQ(server.RequestCount(), 0);
}

// The second of three uploads is refused. The test follows what was cached, what was sent and what
// was reported, then repeats the call with the refusal lifted.
TEST_F(InvoicesControllerTests, SignedInUploadsInOrderAndTheFirstFailureEndsTheCall) {
    Open();
    SignIn("token-xyz");
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A, "/storage/a");
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_B, "/storage/b");
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_C, "/storage/c");
    server.SetText("PUT", "/storage/a", "");
    server.SetText("PUT", "/storage/b", "denied", 403);
    server.SetText("PUT", "/storage/c", "");
    server.ClearRequests();
    auto outcome = Save({Photo(PHOTO_A), Photo(PHOTO_B), Photo(PHOTO_C)});
    ASSERT_TRUE(Finish(outcome));
    // The first photograph did reach the storage, but the caller gets only the error and no list
    // of what was uploaded before it.
    EXPECT_EQ(outcome->calls, 1) << "OnError alone";
    EXPECT_FALSE(outcome->success.has_value());
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->rfind(std::string("There was an error while uploading image ") + PHOTO_B + " \nError: ", 0), 0u)
        << *outcome->error;
    // Caching is finished for the whole list before the first upload, so the third photograph is
    // on the device although its turn to be sent never came.
    for (const char* id : {PHOTO_A, PHOTO_B, PHOTO_C}) EXPECT_TRUE(Cache().Contains(Key(id))) << "all cached first";

    std::vector<std::string> order;
    for (const auto& request : server.Requests()) order.push_back(request.method + " " + request.path);
    // Each photograph's link is asked for right before its own upload and not for all in advance.
    // After the refusal even the link of the third is not requested.
    EXPECT_EQ(order, (std::vector<std::string>{"GET " + Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A), "PUT /storage/a",
                                               "GET " + Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_B), "PUT /storage/b"}))
        << "one after another; the third is not sent";
    // In this order index 0 is the link request to the backend and index 1 the upload to the
    // storage.
    auto requests = server.Requests();
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer token-xyz");
    EXPECT_FALSE(requests[1].HasHeader("Authorization")) << "no bearer to the storage host";
    EXPECT_FALSE(requests[1].HasHeader("X-Language"));
    EXPECT_FALSE(requests[1].HasHeader("Content-Type"));
    // The bytes sent equal the file in the cache, so the device and the storage hold the same
    // picture and not two separate encodings.
    EXPECT_EQ(Bytes(requests[1].body), *Cache().Read(Key(PHOTO_A))) << "the cached JPEG goes up";
    EXPECT_TRUE(log.Contains(std::string(PHOTO_A) + " Image Upload Success!"));

    // All well: OnSuccess with the uploaded ids.
    server.SetText("PUT", "/storage/b", "");
    server.ClearRequests();
    auto again = Save({Photo(PHOTO_A), Photo(PHOTO_B), Photo(PHOTO_C)});
    ASSERT_TRUE(Finish(again));
    EXPECT_EQ(again->success, (std::vector<std::string>{PHOTO_A, PHOTO_B, PHOTO_C}));
    EXPECT_EQ(server.RequestsTo("PUT", "/storage/c").size(), 1u);
}

TEST_F(InvoicesControllerTests, AFailedLinkRequestNamesTheImage) {
    Open();
    SignIn();
    // This failure comes before the storage is reached, and its message differs from that of a
    // failed upload, so a reader of the error can tell the two steps apart.
    server.SetText("GET", Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A), "expired", 401);
    auto outcome = Save({Photo(PHOTO_A)});
    ASSERT_TRUE(Finish(outcome));
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->rfind(std::string("There was an error getting the presigned link while uploading image ") +
                                        PHOTO_A + " \nError: ",
                                    0),
              0u)
        << *outcome->error;
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_A))) << "kept on the device";
}

// The link comes back as plain text in a reply, so its host and port are checked before a
// photograph is sent there. Each case serves one address and counts the uploads that result.
TEST_F(InvoicesControllerTests, OnlyAddressesOnTheBackendOrItsStorageAreUsed) {
    Open();
    SignIn();
    // A second server on the same machine differs from the backend only in its port, which shows
    // that the port is part of the comparison.
    Testing::TestServer other;
    other.SetText("PUT", "/storage/a", "");
    auto* backend = Orvalis::Database::Controller::DatabaseContext::Instance.Get();
    struct Case {
        const char* name;
        std::string link;
        bool used;
    } cases[] = {
        {"backend host", server.Url("/storage/a"), true},
        {"other port", other.Url("/storage/a"), false},
        {"other host", "http://storage.example.invalid/storage/a", false},
        {"relative", "/storage/a", false},
        {"file", "file:///etc/passwd", false},
        {"user info", "http://127.0.0.1:" + std::to_string(server.Port()) + "@127.0.0.1:" + std::to_string(other.Port()) + "/storage/a", false},
        {"line feed", server.Url("/storage/a") + "\n", false},
        {"blank", server.Url("/storage/a b"), false},
        {"backslash", server.Url("\\storage/a"), false},
        {"configured storage", other.Url("/storage/a"), true},
    };
    // In the user info case the text begins like the backend's address, but everything before the
    // @ is only a user name and password, and the real target is the other server. A check of the
    // beginning alone would accept it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same address that was refused as another port is accepted once it is listed as
        // storage. This case must stay last, because the list remains set for cases that come
        // after it.
        if (std::string(c.name) == "configured storage") backend->storageUrls = {other.BaseUrl()};
        server.SetText("GET", Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A), c.link);
        server.SetText("PUT", "/storage/a", "");
        // Both servers forget earlier requests, so the counts belong to this case alone.
        server.ClearRequests();
        other.ClearRequests();
        auto outcome = Save({Photo(PHOTO_A)});
        ASSERT_TRUE(Finish(outcome));
        EXPECT_EQ(outcome->success.has_value(), c.used) << outcome->error.value_or("");
        // The sum over both servers catches an upload that went to the wrong one.
        const auto puts = server.RequestsTo("PUT", "/storage/a").size() + other.RequestsTo("PUT", "/storage/a").size();
        EXPECT_EQ(puts, c.used ? 1u : 0u);
        if (!c.used) {
            // A refused address is reported as a failure to get the link, since no upload was
            // started.
            EXPECT_NE(outcome->error.value_or("").find("presigned link"), std::string::npos);
            EXPECT_EQ(other.RequestCount(), 0);
        } else {
            // The server that received the upload is picked by looking for the other server's port
            // in the link.
            auto put = c.link.find(std::to_string(other.Port())) != std::string::npos ? other.LastRequest() : server.LastRequest();
            ASSERT_TRUE(put.has_value());
            EXPECT_FALSE(put->HasHeader("Authorization"));
        }
    }
    backend->storageUrls.clear();
}

TEST_F(InvoicesControllerTests, GettingTakesTheCacheFirstAndDownloadsWhatIsMissing) {
    Open();
    // Saved while signed out, so the photograph is only in the cache and the storage knows nothing
    // of it.
    auto saved = Save({Photo(PHOTO_A, 40, 30)});
    ASSERT_TRUE(Finish(saved));
    // Kept to compare at the end: writing the picture again after decoding it could change the
    // bytes, as JPEG is lossy.
    const auto cachedBefore = *Cache().Read(Key(PHOTO_A));

    // Signed out: one of two is there.
    server.ClearRequests();
    // A photograph that is not on the device is left out while signed out, and the call still
    // succeeds with what there is.
    auto signedOut = Get({PHOTO_B, PHOTO_A, ""});
    ASSERT_TRUE(Finish(signedOut));
    ASSERT_TRUE(signedOut->success.has_value());
    ASSERT_EQ(signedOut->success->size(), 1u);
    EXPECT_EQ(signedOut->success->at(0)->Name(), PHOTO_A);
    EXPECT_EQ(signedOut->success->at(0)->Width(), 40);
    EXPECT_EQ(server.RequestCount(), 0);

    // Signed in: the missing one comes from the storage and is cached; a missing third is
    // left out with a warning; the cached one is not written again.
    SignIn();
    ServeLink(InvoicesController::DOWNLOAD_LINK_ROUTE, PHOTO_B, "/storage/b");
    server.SetBytes("GET", "/storage/b", JpegOf(16, 8), "image/jpeg");
    server.SetText("GET", Route(InvoicesController::DOWNLOAD_LINK_ROUTE, PHOTO_C), "gone", 404);
    // The result follows the order asked for with the gap closed: B, C, A gives B, A. The cached
    // one does not move ahead of the downloaded one, and the failed C does not turn the call into
    // an error.
    auto signedIn = Get({PHOTO_B, PHOTO_C, PHOTO_A});
    ASSERT_TRUE(Finish(signedIn));
    ASSERT_TRUE(signedIn->success.has_value());
    ASSERT_EQ(signedIn->success->size(), 2u);
    EXPECT_EQ(signedIn->success->at(0)->Name(), PHOTO_B);
    EXPECT_EQ(signedIn->success->at(0)->Width(), 16);
    EXPECT_EQ(signedIn->success->at(1)->Name(), PHOTO_A);
    EXPECT_FALSE(signedIn->error.has_value());
    EXPECT_TRUE(log.Contains(std::string(PHOTO_B) + " Image Download Success!"));
    EXPECT_TRUE(log.Contains(std::string("There was an error getting the presigned link while download image ") + PHOTO_C,
                             Engine::LogLevel::Warning));
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_B))) << "the download is cached";
    EXPECT_EQ(*Cache().Read(Key(PHOTO_A)), cachedBefore) << "what came from the cache stays as it was";
    auto storage = server.RequestsTo("GET", "/storage/b");
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_FALSE(storage[0].HasHeader("Authorization"));
    // A photograph found in the cache costs no request, not even one for its link.
    EXPECT_TRUE(server.RequestsTo("GET", Route(InvoicesController::DOWNLOAD_LINK_ROUTE, PHOTO_A)).empty());
}

// The three photographs cover the three outcomes: A has a link but the storage refuses, B is
// deleted, C gets no link. Unlike saving, a failure here skips one photograph and the rest go on.
TEST_F(InvoicesControllerTests, DeletingDropsTheCacheEntryWhateverTheStorageSays) {
    Open();
    auto saved = Save({Photo(PHOTO_A), Photo(PHOTO_B), Photo(PHOTO_C)});
    ASSERT_TRUE(Finish(saved));
    SignIn();
    ServeLink(InvoicesController::DELETE_LINK_ROUTE, PHOTO_A, "/storage/a");
    ServeLink(InvoicesController::DELETE_LINK_ROUTE, PHOTO_B, "/storage/b");
    server.SetText("GET", Route(InvoicesController::DELETE_LINK_ROUTE, PHOTO_C), "down", 503);
    server.SetText("DELETE", "/storage/a", "nope", 500);
    server.SetText("DELETE", "/storage/b", "");
    auto outcome = Delete({PHOTO_A, PHOTO_B, PHOTO_C});
    ASSERT_TRUE(Finish(outcome));
    // A and C are missing from the result although their files are gone from the device, so the
    // list tells what left the storage and not what left the cache.
    EXPECT_EQ(outcome->success, std::vector<std::string>{PHOTO_B}) << "only what the storage deleted";
    for (const char* id : {PHOTO_A, PHOTO_B, PHOTO_C}) EXPECT_FALSE(Cache().Contains(Key(id))) << id;
    EXPECT_TRUE(log.Contains(std::string("There was an error while deleting image ") + PHOTO_A + " \nSkipping \nError: ",
                             Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(std::string("There was an error getting the presigned link while deleting image ") + PHOTO_C +
                                 " \nSkipping",
                             Engine::LogLevel::Warning));
    auto removal = server.RequestsTo("DELETE", "/storage/b");
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_FALSE(removal[0].HasHeader("Authorization"));

    // Signed out: the ids asked for, once their entries are gone.
    account->user.reset();
    auto local = Delete({PHOTO_A});
    ASSERT_TRUE(Finish(local));
    EXPECT_EQ(local->success, std::vector<std::string>{PHOTO_A});
}

TEST_F(InvoicesControllerTests, IdsThatAreNoGuidsNeverReachARouteOrAFile) {
    Open();
    SignIn();
    server.ClearRequests();
    // The third id is a valid GUID with a line feed after it, which shows that the whole text must
    // match and not just its first 36 characters.
    auto got = Get({"../../prefs", "a/b", PHOTO_A + std::string("\n")});
    ASSERT_EQ(got->calls, 1) << "nothing left to fetch: answered at once";
    EXPECT_TRUE(got->success->empty());
    auto deleted = Delete({"..", PHOTO_A});
    ServeLink(InvoicesController::DELETE_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetText("DELETE", "/storage/a", "");
    ASSERT_TRUE(Finish(deleted));
    EXPECT_EQ(deleted->success, std::vector<std::string>{PHOTO_A});
    // Three warnings come from the ids given to Get and one from the ".." given to Delete.
    EXPECT_EQ(log.Count("Invalid ImageID, skipping!", Engine::LogLevel::Warning), 4);
    for (const auto& request : server.Requests())
        EXPECT_NE(request.path, Route(InvoicesController::DELETE_LINK_ROUTE, "..")) << request.path;
    // One request for the link of the valid photograph and one DELETE to the storage; the refused
    // ids added none.
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(InvoicesControllerTests, AStalledUploadEndsInItsFailure) {
    Open();
    SignIn();
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetText("PUT", "/storage/a", "");
    // The reply is held back for 60 seconds, so the upload has to end through its own time limit,
    // and the error names the timeout.
    server.SetDelay("PUT", "/storage/a", 60);
    auto outcome = Save({Photo(PHOTO_A)});
    // Half-second frames let the time limit pass within the 200 frames allowed.
    driver->SetFrameLength(0.5);
    ASSERT_TRUE(Finish(outcome, 200));
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->rfind(std::string("There was an error while uploading image ") + PHOTO_A + " \nError: Request timeout", 0), 0u)
        << *outcome->error;
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_A)));
}

TEST_F(InvoicesControllerTests, WorkGoesOnAfterTheModuleClosesButCallsOnlyLiveReceivers) {
    Open();
    SignIn();
    ServeLink(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A, "/storage/a");
    server.SetText("PUT", "/storage/a", "");
    server.SetDelay("PUT", "/storage/a", 0.3);
    auto outcome = Save({Photo(PHOTO_A)});
    // A few frames let the save get under way before the module that asked for it closes.
    driver->Step(3);
    app->CloseModule();
    // Both conditions are needed: the upload was received and no transfer is still running.
    // Checked earlier, a count of zero calls would only mean that the work had not ended.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("PUT", "/storage/a").size() == 1 &&
                                              Engine::WebRequest::ActiveTransfers() == 0; }, 2000));
    driver->Step(5);
    EXPECT_EQ(outcome->calls, 0) << "the module that asked is gone";
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_A))) << "but the photograph was kept and sent";

    // A receiver of its own: called while it lives, not once it is gone.
    app->OpenModule("InvoicesModule");
    controller = InvoicesController::Instance.Get();
    ASSERT_TRUE(controller);
    // The component serves here only as a receiver whose lifetime the test controls. It lives on
    // its own object, apart from the module.
    auto* window = MakeObject("EditWindow")->AddComponent<Testing::FixedLocale>();
    int calls = 0;
    // The empty braces leave out the error callback, and the last argument ties the success
    // callback to the life of the window.
    controller->GetInvoiceImages(INVOICE, {PHOTO_A}, [&calls](TextureList) { ++calls; }, {}, window);
    ASSERT_TRUE(driver->RunUntil([&] { return calls == 1; }, 600));
    controller->GetInvoiceImages(INVOICE, {PHOTO_A}, [&calls](TextureList) { ++calls; }, {}, window);
    // The window goes at once and before another frame runs, so the answer to the second request
    // finds its receiver gone. The count therefore stays at one.
    Engine::DestroyImmediate(window->Object());
    driver->Step(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(InvoicesControllerTests, SyncingWritesOnlyWhatChanged) {
    Open();
    // The call is made on the class and returns a task whose result is the number of files
    // written. The unnamed photograph is skipped, which leaves two.
    Engine::Task<int> first = InvoicesController::SyncLocalSavedImages(INVOICE, {Photo(PHOTO_A), Photo(""), Photo(PHOTO_B)});
    ASSERT_TRUE(driver->RunUntil([&] { return first.IsCompleted(); }, 600));
    EXPECT_EQ(first.Result(), 2);
    // A is the same picture as before and is not written again, while B comes with another colour
    // under the same id and replaces its file, so the count is one.
    Engine::Task<int> again = InvoicesController::SyncLocalSavedImages(
        INVOICE, {Photo(PHOTO_A), Photo(PHOTO_B, 64, 48, {10, 200, 10, 255})});
    ASSERT_TRUE(driver->RunUntil([&] { return again.IsCompleted(); }, 600));
    EXPECT_EQ(again.Result(), 1) << "the same picture is left alone";
}

}  // namespace
