// The demo invoices over loopback HTTP: the start-up record, the presigned photo addresses a
// signed-in account gets, and the storage behind them: a photograph kept in the data folder,
// given back and removed, and every address that is not exactly the one handed out refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/InvoicesDemo.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::InvoicesDemo;
using Json = nlohmann::ordered_json;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoicesController;

// Signs up two accounts over HTTP, asks for photo addresses with their tokens and then uses those
// addresses on the storage routes. The bearer token is needed only to get an address; the storage
// requests carry no token and depend on the account, expiry and signature inside the address.
// Tests take an address from Link, cut it to path and query with Target, and send it unchanged or
// with one part altered. The expiry test calls the class behind the routes directly, so it can
// pass the time as a number.
constexpr const char* INVOICE = "6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
// An image name is a GUID followed by .jpg; the same name with .png is answered with 400 below.
constexpr const char* IMAGE = "a1111111-1111-4111-8111-111111111111.jpg";

class InvoicesDemoRoutesTests : public ::testing::Test {
protected:
    InvoicesDemoRoutesTests() {
        // The constructor body runs after all members are initialised, so the server is up and
        // accountIds exists when SignUp uses them.
        ana = SignUp("ana@example.invalid");
        eve = SignUp("eve@example.invalid");
    }
    // Registered and signed in: the access token.
    std::string SignUp(const std::string& email) {
        auto client = server.Client();
        Json registration = {{"UserName", email}, {"Password", "correct horse"}};
        auto registered = client->Post("/api/auth/register", registration.dump(), "application/json");
        EXPECT_TRUE(registered && registered->status == 200);
        Json credentials = {{"Email", email}, {"Password", "correct horse"}, {"DeviceId", "dev"}};
        auto login = client->Post("/api/auth/login", credentials.dump(), "application/json");
        EXPECT_TRUE(login && login->status == 200);
        // Parsing without exceptions: an empty or broken body gives a discarded value, and the
        // token stays empty.
        auto reply = Json::parse(login ? login->body : "", nullptr, false);
        if (reply.is_discarded()) return "";
        // Kept because storage addresses and folders are named by the account id, not by the
        // email.
        accountIds[email] = reply["User"]["Id"].get<std::string>();
        return reply["JwtToken"]["AccessToken"].get<std::string>();
    }
    // The address a route hands out, or "" with the status in `status`.
    std::string Link(const std::string& purpose, const std::string& token, int* status = nullptr,
                     const std::string& invoice = INVOICE, const std::string& image = IMAGE) {
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, which is how the "no bearer" case
        // is made.
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto result = server.Client()->Get(("/api/user/generate-presigned-" + purpose + "-url/InvoicesAndGuarantees/" +
                                            invoice + "/" + image).c_str(),
                                           headers);
        // -1 marks a request that got no answer, which no HTTP status can be mistaken for.
        if (status) *status = result ? result->status : -1;
        return result && result->status == 200 ? result->body : "";
    }
    // The path and query of an address on this server.
    std::string Target(const std::string& link) {
        const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
        // rfind from position 0 is a prefix test. The client is already bound to this server, so
        // it needs only the rest of the address.
        EXPECT_EQ(link.rfind(base, 0), 0u) << link;
        return link.substr(base.size());
    }

    static Orvalis::DemoBackend::AccountDemoOptions Quick() {
        Orvalis::DemoBackend::AccountDemoOptions options;
        options.passwordIterations = 1000;
        return options;
    }

    Testing::TempFolder data;
    // Uses the data folder, so it must stay declared after it; it is also destroyed first, before
    // the folder goes.
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot(), {}, data.Path(), Quick()};
    std::map<std::string, std::string> accountIds;
    std::string ana, eve;
};

TEST_F(InvoicesDemoRoutesTests, StartUpRecordHasBanners) {
    ASSERT_TRUE(server.Ok());
    auto init = server.Client()->Get("/api/invoices/initialization_optimized");
    ASSERT_TRUE(init && init->status == 200);
    // Decoded with the app's own record type, so a reply the app could not read fails here.
    auto decoded = Engine::JsonRecord::Decode<InvoicesController::InitializationData>(init->body);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_FALSE(decoded->SpecialPromotions.empty());
}

TEST_F(InvoicesDemoRoutesTests, LinksNeedAnAccountAndGuids) {
    struct Case {
        const char* name;
        std::string token, invoice, image;
        int status;
    } cases[] = {
        {"no bearer", "", INVOICE, IMAGE, 401},
        {"refused bearer", "not-a-token", INVOICE, IMAGE, 401},
        {"invoice no GUID", ana, "invoice-1", IMAGE, 400},
        {"image no jpg", ana, INVOICE, "a1111111-1111-4111-8111-111111111111.png", 400},
        {"dots", ana, "..", IMAGE, 400},
        {"good", ana, INVOICE, IMAGE, 200},
    };
    for (const Case& c : cases) {
        int status = 0;
        std::string link = Link("upload", c.token, &status, c.invoice, c.image);
        EXPECT_EQ(status, c.status) << c.name;
        if (c.status == 200) {
            // The request names no account; the id in the address comes from the bearer token.
            EXPECT_NE(link.find("/storage/invoices/" + accountIds["ana@example.invalid"] + "/"), std::string::npos) << link;
        }
    }
}

TEST_F(InvoicesDemoRoutesTests, APhotographGoesUpComesBackAndGoes) {
    // 204800 equal bytes are no real JPEG: the storage keeps the body as it comes, and the
    // download below must match it byte for byte.
    const std::string photo(200 * 1024, '\xAB');  // bigger than the other routes take
    auto put = server.Client()->Put(Target(Link("upload", ana)).c_str(), photo, "");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    // Files lie under the account, then the invoice, then the image name.
    const auto file = data.Path() / "invoice-images" / accountIds["ana@example.invalid"] / INVOICE / IMAGE;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), photo.size());

    auto get = server.Client()->Get(Target(Link("download", ana)).c_str());
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body, photo);

    auto removal = server.Client()->Delete(Target(Link("delete", ana)).c_str());
    ASSERT_TRUE(removal);
    // Any success code will do, with or without a body.
    EXPECT_LT(removal->status, 300);
    EXPECT_FALSE(std::filesystem::exists(file));
    // An address is still handed out for a removed photograph; it is the storage that answers 404.
    auto gone = server.Client()->Get(Target(Link("download", ana)).c_str());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);

    // The log is read once the server has stopped. Signatures must stay out of it, because an
    // address works without a token until it expires.
    server.Stop();
    for (const std::string& line : server.LogLines()) EXPECT_EQ(line.find("sig="), std::string::npos) << line;
}

TEST_F(InvoicesDemoRoutesTests, OnlyTheAddressHandedOutWorks) {
    const std::string upload = Target(Link("upload", ana));
    const std::string download = Target(Link("download", ana));
    // Replaces the first occurrence only. The searched text must be present, since replace throws
    // std::out_of_range for a position that was not found.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The first two cases use a genuine signature for the wrong action. The others change one part
    // and leave the rest: "expires=9" puts a 9 before the number, turning 1000 into 91000, and the
    // old signature no longer fits.
    struct Case {
        const char* name;
        std::string method, target;
    } cases[] = {
        {"download address used to upload", "PUT", download},
        {"upload address used to read", "GET", upload},
        {"other account", "PUT", replace(upload, accountIds["ana@example.invalid"], accountIds["eve@example.invalid"])},
        {"changed signature", "PUT", replace(upload, "sig=", "sig=0")},
        {"later expiry", "PUT", replace(upload, "expires=", "expires=9")},
        {"no signature", "PUT", upload.substr(0, upload.find("&sig="))},
    };
    for (const Case& c : cases) {
        auto result = c.method == "PUT" ? server.Client()->Put(c.target.c_str(), "jpeg", "")
                                        : server.Client()->Get(c.target.c_str());
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 403) << c.name;
    }
    // The refused upload must leave nothing behind, not even an empty folder for the other
    // account.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "invoice-images" / accountIds["eve@example.invalid"]));

    // The other account's address is its own.
    EXPECT_EQ(Link("upload", eve).find(accountIds["ana@example.invalid"]), std::string::npos);
    // Another route still takes small bodies only.
    auto big = server.Client()->Post("/api/promotions/generatepromopdf", std::string(100 * 1024, 'x'), "application/json");
    ASSERT_TRUE(big);
    // 102400 bytes are half of the photograph the storage accepted, so the larger body limit
    // belongs to the storage route and not to the whole server.
    EXPECT_EQ(big->status, 413);
}

TEST(InvoicesDemoTests, AnAddressExpires) {
    Testing::TempFolder data;
    // The account lookup accepts any header and answers "ana", so no sign-in is needed here.
    InvoicesDemo demo(data.Path(), "k1", [](const std::string&) -> std::optional<std::string> { return "ana"; });
    // The last argument is the current time in seconds, which lets the test move past the expiry
    // without waiting.
    auto link = demo.Link("upload", INVOICE, IMAGE, "Bearer t", "http://127.0.0.1:1", 1000);
    ASSERT_EQ(link.status, 200);
    auto query = link.body.substr(link.body.find('?') + 1);
    auto param = [&](const std::string& name) {
        auto at = query.find(name + "=");
        auto end = query.find('&', at);
        // Takes the text between "name=" and the next "&", or up to the end. In "expires=5&sig=ab"
        // the "&" is at 9, so the length is 9 - 0 - 7 - 1 = 1 and the value is "5".
        return query.substr(at + name.size() + 1, end == std::string::npos ? std::string::npos : end - at - name.size() - 1);
    };
    EXPECT_EQ(param("expires"), std::to_string(1000 + InvoicesDemo::LINK_SECONDS));
    // The address made for "upload" is used with the action "put". The expiry second itself still
    // counts as in time; one second later is refused.
    auto inTime = demo.Storage("PUT", "ana", INVOICE, IMAGE, "put", param("expires"), param("sig"), "jpeg",
                               1000 + InvoicesDemo::LINK_SECONDS);
    EXPECT_EQ(inTime.status, 200);
    auto late = demo.Storage("PUT", "ana", INVOICE, IMAGE, "put", param("expires"), param("sig"), "jpeg",
                             1001 + InvoicesDemo::LINK_SECONDS);
    EXPECT_EQ(late.status, 403);
    // Signature does not ask for an account, so this object needs no lookup. The signed texts are
    // equal, and only the key can make the results differ.
    InvoicesDemo otherKey(data.Path(), "k2", nullptr);
    EXPECT_NE(otherKey.Signature("put", "/x", "1"), demo.Signature("put", "/x", "1")) << "the key is the setting's";
}

}  // namespace
