/*
 * Exercises the client's GET, POST, DownloadImage and DownloadFile calls against a loopback
 * server. A typical test registers replies, builds a client, starts a call and pumps frames until
 * a local changed by the callback shows the outcome, then compares the recorded request, the
 * callback counts and the log. Callbacks capture locals by reference, so a call has to finish or
 * be stopped before its test returns. GET and POST run as routines that StopAllRoutines drops,
 * while DownloadImage returns a task that carries on without them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "support/FixedLocale.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/image/Sprite.hpp"

using Testing::FixedLocale;

namespace {

// Answer type for the GET tests. Name has a default that is not empty, so an absent member can be
// told from an empty one, and Count is optional so that a null can be decoded.
struct Item {
    int Id = 0;
    std::string Name = "unnamed";
    std::optional<int> Count;
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Item::Id), Engine::Field("Name", &Item::Name),
                          Engine::Field("Count", &Item::Count)};
    }
};

// Request body for the POST tests. The order of the tuple in JsonFields is the order of the
// members in the JSON that is sent, so moving a field there changes the exact body that one test
// compares.
struct PdfRequest {
    std::vector<int> ProductIds;
    std::optional<std::string> Note;
    int Kind = 2;
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ProductIds", &PdfRequest::ProductIds), Engine::Field("Note", &PdfRequest::Note),
                          Engine::Field("Kind", &PdfRequest::Kind)};
    }
};

// Its declared name is "Url" while the replies use "url", so decoding it relies on member names
// being matched without regard to case.
struct PdfResult {
    std::string Url;
    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Url", &PdfResult::Url)}; }
};

class DatabaseContextTests : public Testing::BackendFixture {};

}  // namespace

TEST_F(DatabaseContextTests, CreationSetsInstanceDaysAndAddresses) {
    DatabaseContext* context = MakeClient();
    EXPECT_EQ(DatabaseContext::Instance.Get(), context);

    const char* hr[] = {"Pon", "Uto", "Sri", "Čet", "Pet", "Sub", "Ned"};
    const char* en[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const Engine::DayOfWeek weekdays[] = {Engine::DayOfWeek::Monday,   Engine::DayOfWeek::Tuesday,
                                          Engine::DayOfWeek::Wednesday, Engine::DayOfWeek::Thursday,
                                          Engine::DayOfWeek::Friday,   Engine::DayOfWeek::Saturday,
                                          Engine::DayOfWeek::Sunday};
    // Index 0 is Monday, not Sunday, and the three lists above are in the same order.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(context->Days[i].DayOfWeek(), weekdays[i]) << i;
        EXPECT_EQ(context->Days[i].ShortNameHr(), hr[i]);
        EXPECT_EQ(context->Days[i].ShortNameEn(), en[i]);
    }
    // Compared as text so that the final zero counts: an equal ratio printed as "7.5345" would
    // fail.
    EXPECT_EQ(DatabaseContext::EUR_TO_KN_CONVERSION_RATIO.ToString(), "7.53450");
}

TEST_F(DatabaseContextTests, EnvironmentChoiceTable) {
    struct Case {
        EnvironmentMode configured;
        EnvironmentMode reads;
        std::string web, cms;
    };
    // Development does not stay in force: it reads back as Production after creation and uses the
    // production addresses. Only Staging selects the other pair, which makes its API address the
    // staging address plus "/api".
    const Case cases[] = {
        {EnvironmentMode::Production, EnvironmentMode::Production, server.Url("/web"), server.BaseUrl()},
        {EnvironmentMode::Development, EnvironmentMode::Production, server.Url("/web"), server.BaseUrl()},
        {EnvironmentMode::Staging, EnvironmentMode::Staging, server.Url("/staging-web"), server.Url("/staging")},
    };
    for (const auto& c : cases) {
        DatabaseContext* context = MakeClient([&](DatabaseContext& d) { d.environmentMode = c.configured; });
        EXPECT_EQ(context->environmentMode, c.reads) << static_cast<int>(c.configured);
        EXPECT_EQ(context->WebUrl(), c.web);
        EXPECT_EQ(context->CmsUrl(), c.cms);
        EXPECT_EQ(context->ApiUrl(), c.cms + "/api");
    }
}

TEST_F(DatabaseContextTests, GetAddressTable) {
    server.SetJson("GET", "/api/promotions/products", "[]");
    DatabaseContext* context = MakeClient();
    struct Case {
        const char* args;
        const char* query;  // what the server receives; "" = no '?'
    };
    // One leading '&' is dropped and the rest is kept, so "&&a=1" becomes "&a=1". Arguments that
    // are empty or only white space add no '?' at all.
    const Case cases[] = {
        {"&a=1&b=2", "a=1&b=2"}, {"a=1", "a=1"}, {"&&a=1", "&a=1"}, {"", ""}, {"   ", ""}, {"\t\n", ""},
    };
    for (const auto& c : cases) {
        const std::string expected = context->ApiUrl() + "/promotions/products" +
                                     (std::string(c.query).empty() ? "" : std::string("?") + c.query);
        EXPECT_EQ(context->BuildGetAddress("promotions/products", c.args), expected) << "[" << c.args << "]";

        // Forgets the earlier rows, so the count of 1 and the last request below belong to this
        // row alone.
        server.ClearRequests();
        int completed = 0;
        context->GET<std::vector<Item>>("promotions/products", c.args, [&](std::vector<Item>) { ++completed; }, nullptr);
        ASSERT_TRUE(Pump([&] { return completed == 1; })) << "[" << c.args << "]";
        ASSERT_EQ(server.RequestCount(), 1);
        EXPECT_EQ(server.LastRequest()->path, "/api/promotions/products");
        EXPECT_EQ(server.LastRequest()->query, c.query) << "[" << c.args << "]";
    }
    // A route may carry its own query.
    EXPECT_EQ(context->BuildGetAddress("catalogs/get_test?retailerIds=1,2", ""),
              context->ApiUrl() + "/catalogs/get_test?retailerIds=1,2");
}

TEST_F(DatabaseContextTests, GetDecodesAnswerIntoNamedType) {
    // Covers the lenient side of decoding in one answer: "id" and "NAME" match Id and Name despite
    // their case, "extra" is ignored, and a null Count becomes an empty optional.
    server.SetJson("GET", "/api/items", R"([{"id": 3, "NAME": "Mlijeko", "extra": true}, {"Id": 4, "Count": null}])");
    DatabaseContext* context = MakeClient();
    std::vector<Item> items;
    int completed = 0, errors = 0;
    context->GET<std::vector<Item>>(
        "items",
        [&](std::vector<Item> answer) {
            items = std::move(answer);
            ++completed;
        },
        [&](const std::string&) { ++errors; });
    ASSERT_TRUE(Pump([&] { return completed > 0; }));
    // The wait ends at the first completion, so a few more frames are run to let a wrong second
    // callback show up in the counts.
    driver->Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Id, 3);
    EXPECT_EQ(items[0].Name, "Mlijeko");
    EXPECT_EQ(items[1].Name, "unnamed");  // absent member keeps the default
    EXPECT_FALSE(items[1].Count.has_value());
    EXPECT_TRUE(server.LastRequest()->headers.size() > 0);
    EXPECT_FALSE(server.LastRequest()->HasHeader("X-Language"));  // GET sends no headers of its own
}

TEST_F(DatabaseContextTests, GetFailureLogsAndReportsTransportError) {
    server.SetText("GET", "/api/offers/get", "gone", 404);
    DatabaseContext* context = MakeClient();
    std::string error;
    int errors = 0, completed = 0;
    context->GET<std::vector<Item>>("offers/get", "&id=1", [&](std::vector<Item>) { ++completed; },
                                    [&](const std::string& e) {
                                        error = e;
                                        ++errors;
                                    });
    ASSERT_TRUE(Pump([&] { return errors > 0; }));
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(error.empty());
    // The address is logged in its final form: the arguments "&id=1" appear as "?id=1". The
    // message ends with the same text that the failure callback received.
    const std::string address = context->ApiUrl() + "/offers/get?id=1";
    EXPECT_EQ(log.Count("--> GET request error (" + address + "): " + error, Engine::LogLevel::Error), 1);
}

TEST_F(DatabaseContextTests, StatusBelow400IsSuccess) {
    // 299 has no standard meaning, so the test depends on the numeric limit and not on a list of
    // known codes.
    server.SetJson("GET", "/api/weird", R"([{"Id": 8}])", 299);
    DatabaseContext* context = MakeClient();
    int completed = 0, errors = 0;
    // Counts only a list of exactly one item. An answer decoded to another size would change
    // neither counter, and the wait below would run out of frames.
    context->GET<std::vector<Item>>("weird", [&](std::vector<Item> v) { completed += v.size() == 1; },
                                    [&](const std::string&) { ++errors; });
    ASSERT_TRUE(Pump([&] { return completed + errors > 0; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 0);
}

TEST_F(DatabaseContextTests, UndecodableAnswerIsReportedNotDropped) {
    struct Case {
        const char* body;
        const char* route;
    };
    // Three ways for a successful transfer to be unusable: a member of the wrong type, JSON that
    // stops early, and an object where a list was asked for. Each must reach the failure callback
    // once, with the text that is also logged.
    const Case cases[] = {
        {R"([{"Id": "seven"}])", "wrongtype"},
        {R"([{"Id": 1}, )", "truncated"},
        {R"({"Id": 1})", "notalist"},
    };
    DatabaseContext* context = MakeClient();
    for (const auto& c : cases) {
        server.SetJson("GET", std::string("/api/") + c.route, c.body);
        // The log is emptied for each row, so a message from an earlier route cannot be counted
        // here.
        log.Clear();
        std::string error;
        int completed = 0, errors = 0;
        context->GET<std::vector<Item>>(c.route, [&](std::vector<Item>) { ++completed; },
                                        [&](const std::string& e) {
                                            error = e;
                                            ++errors;
                                        });
        ASSERT_TRUE(Pump([&] { return errors + completed > 0; })) << c.route;
        EXPECT_EQ(completed, 0) << c.route;
        EXPECT_EQ(errors, 1) << c.route;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(log.Count("--> GET request error (" + context->ApiUrl() + "/" + c.route + "): " + error,
                            Engine::LogLevel::Error),
                  1)
            << c.route;
    }
}

TEST_F(DatabaseContextTests, GetWithoutCompletionSendsButNeverDecodes) {
    // The body is deliberately not JSON: had the client tried to decode it, the error count and
    // the log would show it.
    server.SetJson("GET", "/api/analytics", "this is not json");
    DatabaseContext* context = MakeClient();
    int errors = 0;
    context->GET<std::vector<Item>>("analytics", nullptr, [&](const std::string&) { ++errors; });
    ASSERT_TRUE(Pump([&] { return server.RequestCount() == 1; }));
    // Arrival at the server is too early to judge, since the answer has yet to come back. Waiting
    // for the routine to end gives a decoding error its chance to appear.
    ASSERT_TRUE(Pump([&] { return context->RunningRoutineCount() == 0; }));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(log.Count("--> GET request error ("), 0);
}

TEST_F(DatabaseContextTests, StoppedRoutinesDropPendingRequestsSilently) {
    Testing::ServerReply slow;
    slow.body = R"([{"Id": 1}])";
    slow.contentType = "application/json";
    // Long enough for both requests to be still unanswered when the routines are stopped.
    slow.delaySeconds = 2;
    server.Set("GET", "/api/messages/get", slow);
    server.Set("POST", "/api/promotions/generatepromopdf", slow);
    DatabaseContext* context = MakeClient();

    int calls = 0;
    context->GET<std::vector<Item>>("messages/get", [&](std::vector<Item>) { ++calls; }, [&](const std::string&) { ++calls; });
    context->POST<PdfRequest, PdfResult>("promotions/generatepromopdf", PdfRequest{}, [&](PdfResult) { ++calls; });
    // Both requests must have reached the server first. Stopping earlier would leave no open
    // connections for the check of dropped connections to see.
    ASSERT_TRUE(Pump([&] { return server.RequestCount() == 2; }));

    context->StopAllRoutines();  // what closing a module does
    EXPECT_TRUE(server.WaitForDroppedConnections(2, 5.0));
    // Runs on for a while after the stop so that a late callback would be noticed. Neither success
    // nor failure may be reported, because whoever asked may be gone by then.
    driver->Step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count("request error"), 0);
    EXPECT_EQ(context->RunningRoutineCount(), 0);
}

TEST_F(DatabaseContextTests, PostSendsJsonWithLanguageAndDecodesAnswer) {
    server.SetJson("POST", "/api/promotions/generatepromopdf", R"({"url": "/files/leaflet.pdf"})");
    DatabaseContext* context = MakeClient();
    auto* locale = MakeObject("Locale")->AddComponent<FixedLocale>();

    struct Case {
        bool english;
        const char* language;
    };
    for (const Case c : {Case{false, "hr-HR"}, Case{true, "en-US"}}) {
        locale->english = c.english;
        // Together with the fresh result below, this keeps the second language from passing on the
        // request or answer of the first.
        server.ClearRequests();
        std::optional<PdfResult> result;
        PdfRequest request;
        request.ProductIds = {5, 7};
        context->POST<PdfRequest, PdfResult>("promotions/generatepromopdf", request, [&](PdfResult r) { result = r; });
        ASSERT_TRUE(Pump([&] { return result.has_value(); }));
        EXPECT_EQ(result->Url, "/files/leaflet.pdf");
        auto sent = server.LastRequest();
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->method, "POST");
        EXPECT_EQ(sent->Header("X-Language"), c.language);
        // Only a part is looked for, because a content type may carry parameters such as a
        // character set.
        EXPECT_NE(sent->Header("Content-Type").find("application/json"), std::string::npos);
        // Declared names in order, nulls written.
        EXPECT_EQ(sent->body, R"({"ProductIds":[5,7],"Note":null,"Kind":2})");
    }
}

TEST_F(DatabaseContextTests, PostLanguageIsReadWhenTheRequestIsBuilt) {
    // An empty object is a valid answer: the absent Url keeps its default, so the completion
    // callback still runs.
    server.SetJson("POST", "/api/x", "{}");
    DatabaseContext* context = MakeClient();
    auto* locale = MakeObject("Locale")->AddComponent<FixedLocale>();
    locale->english = true;
    int done = 0;
    context->POST<PdfRequest, PdfResult>("x", PdfRequest{}, [&](PdfResult) { ++done; });
    // Switched after POST has returned but before any frame is pumped. The header must still say
    // "en-US", so the language has to be read during the call and not when the routine continues
    // later.
    locale->english = false;
    ASSERT_TRUE(Pump([&] { return done == 1; }));
    EXPECT_EQ(server.LastRequest()->Header("X-Language"), "en-US");
}

TEST_F(DatabaseContextTests, PostFailuresAreOnlyLogged) {
    server.SetText("POST", "/api/fails", "no", 500);
    server.SetJson("POST", "/api/garbled", "{not json");
    DatabaseContext* context = MakeClient();
    int done = 0;
    // One failure of the transport and one of decoding, both started without a failure callback,
    // so the log is the only place where they show. They may finish in either order, hence the
    // wait for two messages before each address is checked.
    context->POST<PdfRequest, PdfResult>("fails", PdfRequest{}, [&](PdfResult) { ++done; });
    context->POST<PdfRequest, PdfResult>("garbled", PdfRequest{}, [&](PdfResult) { ++done; });
    ASSERT_TRUE(Pump([&] { return log.Count("--> POST request error (") == 2; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count("--> POST request error (" + context->ApiUrl() + "/fails): "), 1);
    EXPECT_EQ(log.Count("--> POST request error (" + context->ApiUrl() + "/garbled): "), 1);
}

TEST_F(DatabaseContextTests, PostFailuresReachTheFailureCallbackOnce) {
    server.SetText("POST", "/api/fails", "no", 500);
    server.SetJson("POST", "/api/garbled", "{not json");
    server.SetJson("POST", "/api/fine", R"({"url": "/files/a.pdf"})");
    DatabaseContext* context = MakeClient();
    struct Case {
        const char* route;
        bool fails;
    };
    // The successful route is the control: it must call the completion once and the failure
    // callback not at all, the reverse of the two rows before it.
    for (const Case& c : {Case{"fails", true}, Case{"garbled", true}, Case{"fine", false}}) {
        int done = 0;
        std::vector<std::string> errors;
        context->POST<PdfRequest, PdfResult>(
            c.route, PdfRequest{}, [&](PdfResult) { ++done; }, [&](const std::string& e) { errors.push_back(e); });
        ASSERT_TRUE(Pump([&] { return done + static_cast<int>(errors.size()) > 0; })) << c.route;
        // A few extra frames, so that a failure reported twice, or a failure followed by a
        // completion, would be caught.
        driver->Step(5);
        EXPECT_EQ(done, c.fails ? 0 : 1) << c.route;
        ASSERT_EQ(errors.size(), c.fails ? 1u : 0u) << c.route;
        if (c.fails) {
            EXPECT_FALSE(errors[0].empty()) << c.route;
        }
    }
}

TEST_F(DatabaseContextTests, DownloadFileFailuresReachTheFailureCallback) {
    server.SetText("GET", "/files/missing.pdf", "Not Found", 404);
    DatabaseContext* context = MakeClient();
    struct Case {
        const char *url, *name;
    };
    // Three causes, one outcome: a transfer the server refuses, an address that is not a backend
    // path, and a file name that is reserved. With a failure callback present, the completion is
    // not called for any of them.
    for (const Case& c : {Case{"/files/missing.pdf", "missing.pdf"}, Case{"http://evil/a.pdf", "a.pdf"},
                          Case{"/files/missing.pdf", "UserPrefs.orvalis"}}) {
        int calls = 0;
        std::vector<std::string> errors;
        context->DownloadFile(
            c.url, c.name, [&](std::optional<std::string>) { ++calls; }, [&](const std::string& e) { errors.push_back(e); });
        ASSERT_TRUE(Pump([&] { return !errors.empty(); })) << c.url << " " << c.name;
        // Lets the routine finish before the counts are read, so a second report after the first
        // would be seen.
        ASSERT_TRUE(Pump([&] { return context->RunningRoutineCount() == 0; }));
        EXPECT_EQ(calls, 0) << c.url;
        EXPECT_EQ(errors.size(), 1u) << c.url;
    }
    // A blank address is no failure: the caller hears that there is no file.
    std::optional<std::optional<std::string>> blank;
    int errors = 0;
    // The outer optional tells whether the callback ran, the inner one whether it was given a
    // file. Here it runs with no file.
    context->DownloadFile(
        "", "a.pdf", [&](std::optional<std::string> p) { blank = p; }, [&](const std::string&) { ++errors; });
    ASSERT_TRUE(Pump([&] { return blank.has_value(); }));
    EXPECT_FALSE(blank->has_value());
    EXPECT_EQ(errors, 0);
}

TEST_F(DatabaseContextTests, BlankPicturePathCallsBackAtOnceWithoutRequest) {
    DatabaseContext* context = MakeClient();
    for (const char* path : {"", "   ", "\t"}) {
        int calls = 0;
        // Starts as true, so a false value proves that the callback ran and was handed a null
        // texture.
        bool gotTexture = true;
        // The lambda is wrapped in the named callback type to pick between the texture and sprite
        // versions of DownloadImage. The wrapping is needed where the parameter is auto, since
        // such a lambda would accept either.
        auto task = context->DownloadImage(path, DatabaseContext::TextureCallback([&](std::shared_ptr<Engine::Texture2D> t) {
            ++calls;
            gotTexture = t != nullptr;
        }));
        EXPECT_EQ(calls, 1) << "[" << path << "]";  // before the call returned
        EXPECT_FALSE(gotTexture);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());

        int spriteCalls = 0;
        auto spriteTask = context->DownloadImage(path, DatabaseContext::SpriteCallback([&](std::shared_ptr<Engine::Sprite> s) {
            spriteCalls += s == nullptr;
        }));
        EXPECT_EQ(spriteCalls, 1);
        EXPECT_TRUE(spriteTask.IsCompleted());
    }
    // A blank path counts as "no picture" and not as an error, so it leaves neither a request nor
    // a log line.
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DatabaseContextTests, PictureDownloadGivesReadableTextureAndSprite) {
    ServePng("/images/logo.png", 6, 3);
    DatabaseContext* context = MakeClient();

    std::shared_ptr<Engine::Texture2D> texture;
    auto task = context->DownloadImage("/images/logo.png", DatabaseContext::TextureCallback([&](auto t) { texture = t; }));
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 6);
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_EQ(texture->GetPixel32(1, 1), Engine::Color32(200, 100, 50, 255));
    EXPECT_EQ(server.LastRequest()->path, "/images/logo.png");

    std::shared_ptr<Engine::Sprite> sprite;
    auto spriteTask = context->DownloadImage("/images/logo.png", DatabaseContext::SpriteCallback([&](auto s) { sprite = s; }));
    ASSERT_TRUE(Pump([&] { return spriteTask.IsCompleted(); }));
    ASSERT_TRUE(sprite);
    // The sprite covers the whole 6 by 3 picture, with its pivot in the centre and 100 pixels to a
    // unit. Layout that depends on these values would shift if they changed.
    EXPECT_EQ(sprite->GetRect(), Engine::Rect(0, 0, 6, 3));
    EXPECT_EQ(sprite->Pivot(), Engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100.f);
    EXPECT_EQ(server.RequestCount(), 2);  // no cache
}

TEST_F(DatabaseContextTests, FailedPictureLogsOnceWithKindAndCallsBackEmpty) {
    server.SetText("GET", "/images/missing.png", "Not Found", 404);
    server.SetText("GET", "/images/corrupt.png", "definitely not a picture");
    DatabaseContext* context = MakeClient();
    struct Case {
        const char* path;
        const char* kind;
    };
    // The kind separates the two stages: a 404 fails as a ProtocolError, while a reply that
    // arrives well but is no picture fails as a DataProcessingError. The task's result is false in
    // both cases.
    for (const Case c : {Case{"/images/missing.png", "ProtocolError"}, Case{"/images/corrupt.png", "DataProcessingError"}}) {
        log.Clear();
        int calls = 0;
        auto task = context->DownloadImage(c.path, DatabaseContext::TextureCallback([&](auto t) { calls += t == nullptr; }));
        ASSERT_TRUE(Pump([&] { return task.IsCompleted(); })) << c.path;
        EXPECT_FALSE(task.Result());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(log.Count("--> DownloadImage error (", Engine::LogLevel::Error), 1) << c.path;
        EXPECT_EQ(log.Count(std::string("--> DownloadImage error (") + context->CmsUrl() + c.path + "): " + c.kind + " | "),
                  1)
            << c.path;
    }
}

TEST_F(DatabaseContextTests, PictureTasksOutliveStoppedRoutines) {
    Testing::ServerReply slow;
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    slow.body = std::string(reinterpret_cast<const char*>(PngBytes().data()), PngBytes().size());
    slow.contentType = "image/png";
    slow.delaySeconds = 0.2;
    server.Set("GET", "/images/slow.png", slow);
    DatabaseContext* context = MakeClient();
    bool arrived = false;
    auto task = context->DownloadImage("/images/slow.png", DatabaseContext::TextureCallback([&](auto t) { arrived = t != nullptr; }));
    // Called while the reply is still being held back. A GET would be dropped here, but the
    // picture must still arrive and complete its task.
    context->StopAllRoutines();
    // The server's delay is in seconds but the limit counts frames, so a larger limit than the
    // usual 600 leaves room for fast frames.
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }, 2000));
    EXPECT_TRUE(arrived);
}

TEST_F(DatabaseContextTests, ForeignPathsAreTreatedAsMissing) {
    ServePng("/images/a.png");
    DatabaseContext* context = MakeClient();
    // What could change the host or leave the path: no leading '/', a scheme, "//", a
    // backslash (read as '/' by some), control characters.
    const char* foreign[] = {
        "@evil.example/a.png", "images/a.png",       ".evil.example/a.png", ":8081/images/a.png",
        "/images\\..\\a.png",  "http://evil/a.png",  "//evil.example/a.png", "/a.png\r\nX-Injected: 1",
        "/a\tb.png",            "/a\x7f.png",          "/a\x01.png",
    };
    for (const char* path : foreign) {
        log.Clear();
        int calls = 0;
        auto task = context->DownloadImage(path, DatabaseContext::TextureCallback([&](auto t) { calls += t == nullptr; }));
        // Checked without pumping a frame: the path is refused within the call itself, and the
        // callback has already run with null.
        EXPECT_TRUE(task.IsCompleted()) << path;
        EXPECT_FALSE(task.Result()) << path;
        EXPECT_EQ(calls, 1) << path;
        EXPECT_EQ(log.Count(std::string("--> DownloadImage error (") + path + "): "), 1) << path;

        log.Clear();
        std::optional<std::optional<std::string>> file;
        // No failure callback is given, and a refused path then reaches the completion as an empty
        // value. When a failure callback is passed, that one is called instead.
        context->DownloadFile(path, "a.png", [&](std::optional<std::string> p) { file = p; });
        ASSERT_TRUE(Pump([&] { return file.has_value(); })) << path;
        EXPECT_FALSE(file->has_value()) << path;
        EXPECT_EQ(log.Count(std::string("--> File download error (") + path + "): "), 1) << path;
    }
    // Neither kind of download may contact the server for these paths, even for those that would
    // have resolved to its own picture.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(DatabaseContextTests, BackendPathsMayHoldAtSignsAndAddressesInTheQuery) {
    // After the leading '/', an '@' or an address is part of the path or the query and the
    // request stays on the backend host.
    struct Case {
        const char* path;
        const char* served;  // the path as the server sees it
        const char* query;
    };
    // The served column has no query because the server matches replies by path alone:
    // "/images/a.png?v=2" is registered as "/images/a.png" and the "v=2" is checked separately.
    const Case cases[] = {
        {"/img/logo@2x.png", "/img/logo@2x.png", ""},
        {"/x?u=https://cdn/a.png", "/x", "u=https://cdn/a.png"},
        {"/@evil.example/a.png", "/@evil.example/a.png", ""},
        {"/images/a.png?v=2", "/images/a.png", "v=2"},
    };
    DatabaseContext* context = MakeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.ClearRequests();
        ServePng(c.served);
        EXPECT_TRUE(DatabaseContext::IsBackendPath(c.path));
        bool done = false, gotPicture = false;
        auto task = context->DownloadImage(c.path, DatabaseContext::TextureCallback([&](auto t) {
            done = true;
            gotPicture = t != nullptr;
        }));
        // Waits for the callback and the task together, because both are examined below.
        ASSERT_TRUE(Pump([&] { return done && task.IsCompleted(); }));
        EXPECT_TRUE(gotPicture);
        EXPECT_TRUE(task.Result());
        ASSERT_EQ(server.RequestCount(), 1);
        EXPECT_EQ(server.LastRequest()->path, c.served);
        EXPECT_EQ(server.LastRequest()->query, c.query);
    }
}

TEST_F(DatabaseContextTests, DownloadFileWritesIntoDataFolderUnderLastComponent) {
    server.SetBytes("GET", "/files/katalog.pdf", {'%', 'P', 'D', 'F'}, "application/pdf");
    DatabaseContext* context = MakeClient();
    const auto dataFolder = Engine::Paths::PersistentDataPath();
    // Only the last component of the name is used, and both '/' and '\' separate components. The
    // three names therefore lead to the same "katalog.pdf" in the data folder.
    for (const char* name : {"katalog.pdf", "../../outside/katalog.pdf", "sub\\dir\\katalog.pdf"}) {
        // Removes the file from the previous name, so that what is read back must come from this
        // download.
        std::filesystem::remove(dataFolder / "katalog.pdf");
        std::optional<std::optional<std::string>> path;
        context->DownloadFile("/files/katalog.pdf", name, [&](std::optional<std::string> p) { path = p; });
        ASSERT_TRUE(Pump([&] { return path.has_value(); })) << name;
        ASSERT_TRUE(path->has_value());
        EXPECT_EQ(**path, (dataFolder / "katalog.pdf").string());
        EXPECT_EQ(Engine::AtomicFile::Read(**path), std::optional<std::string>("%PDF"));
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "outside"));
}

TEST_F(DatabaseContextTests, DownloadFileNeverReplacesSettingsOrPreferences) {
    server.SetBytes("GET", "/files/evil", {'x'}, "application/octet-stream");
    DatabaseContext* context = MakeClient();
    const auto dataFolder = Engine::Paths::PersistentDataPath();
    ASSERT_FALSE(Engine::AtomicFile::Write(dataFolder / "UserPrefs.orvalis", "settings"));
    ASSERT_FALSE(Engine::AtomicFile::Write(dataFolder / "prefs.json", "{}"));

    // Besides the two reserved names, this covers one hidden behind a folder, one in other letter
    // case, and names whose last component is empty or "..". Comparing case matters because some
    // file systems treat such names as the same file.
    for (const char* name : {"UserPrefs.orvalis", "prefs.json", "../x/UserPrefs.orvalis", "USERPREFS.ORVALIS", "", "..", "dir/"}) {
        log.Clear();
        int calls = 0;
        context->DownloadFile("/files/evil", name, [&](std::optional<std::string>) { ++calls; });
        ASSERT_TRUE(Pump([&] { return log.Count("--> File download error (") == 1; })) << name;
        driver->Step(5);
        // Unlike a refused path, a refused name does not call the completion even when no failure
        // callback was given. It is only logged.
        EXPECT_EQ(calls, 0) << name;
    }
    // The name is checked before anything is sent. The two reads that follow confirm that the
    // existing files kept their contents.
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(Engine::AtomicFile::Read(dataFolder / "UserPrefs.orvalis"), std::optional<std::string>("settings"));
    EXPECT_EQ(Engine::AtomicFile::Read(dataFolder / "prefs.json"), std::optional<std::string>("{}"));
}

TEST_F(DatabaseContextTests, DownloadFileBlankAddressAndFailure) {
    server.SetText("GET", "/files/missing.pdf", "Not Found", 404);
    DatabaseContext* context = MakeClient();
    std::optional<std::optional<std::string>> blank;
    // White space alone counts as blank, just like an empty address.
    context->DownloadFile("  ", "a.pdf", [&](std::optional<std::string> p) { blank = p; });
    ASSERT_TRUE(Pump([&] { return blank.has_value(); }));
    EXPECT_FALSE(blank->has_value());

    int calls = 0;
    context->DownloadFile("/files/missing.pdf", "missing.pdf", [&](std::optional<std::string>) { ++calls; });
    // The completion stays silent on a failed transfer, so the end of the routine is the only
    // signal to wait for.
    ASSERT_TRUE(Pump([&] { return context->RunningRoutineCount() == 0; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count("--> File download error (" + context->CmsUrl() + "/files/missing.pdf): ProtocolError "), 1);
    // A failed transfer must not leave a file behind, not even one holding the server's "Not
    // Found" text.
    EXPECT_FALSE(std::filesystem::exists(Engine::Paths::PersistentDataPath() / "missing.pdf"));
}

TEST_F(DatabaseContextTests, ThrowingPictureCallbackIsLoggedAndCalledOnce) {
    ServePng("/images/a.png");
    DatabaseContext* context = MakeClient();
    int calls = 0;
    auto task = context->DownloadImage("/images/a.png", DatabaseContext::TextureCallback([&](auto) {
        ++calls;
        throw std::runtime_error("receiver broke");
    }));
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));
    // The exception is caught and logged, so the task completes normally instead of carrying it to
    // whoever awaits it.
    EXPECT_FALSE(task.IsFaulted());
    // One call only: after the throw, the callback must not be called again with null as if the
    // download had failed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("--> DownloadImage error (/images/a.png): receiver broke", Engine::LogLevel::Error), 1);
}
