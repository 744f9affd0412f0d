// The demo backend's command line.
#include <gtest/gtest.h>

#include "app/demo_backend/DemoOptions.hpp"
#include "app/demo_backend/GalleryQuery.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::GalleryQuery;

// Checks how command-line options and gallery query arguments turn from text into typed values,
// without starting a server. Both parsers return an optional and take an error string: a value
// means the input was accepted, an empty result leaves the reason in the string. The option tests
// cover defaults, both ways of writing a value and refusals; the query test covers names turned
// into numbers, absent arguments and tolerant spelling.
TEST(DemoOptionsTests, PortAndRootAreReadInBothForms) {
    std::string error;
    auto defaults = DemoOptions::Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->port, 8080);
    EXPECT_EQ(defaults->root, DemoOptions::DefaultRoot());
    EXPECT_TRUE(std::filesystem::is_directory(DemoOptions::DefaultRoot()));

    auto spaced = DemoOptions::Parse({"--port", "9000", "--root", "/srv/demo"}, error);
    ASSERT_TRUE(spaced) << error;
    EXPECT_EQ(spaced->port, 9000);
    EXPECT_EQ(spaced->root, "/srv/demo");

    auto joined = DemoOptions::Parse({"--port=0", "--root=content"}, error);
    ASSERT_TRUE(joined) << error;
    EXPECT_EQ(joined->port, 0);
    EXPECT_EQ(joined->root, "content");
}

TEST(DemoOptionsTests, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // 65536 is one above the highest port and -1 one below the lowest. "80x" shows that the whole
    // text must be a number, not just its beginning.
    const Case cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "http"}, "--port takes a number from 0 to 65535"},
        {{"--port=65536"}, "--port takes a number from 0 to 65535"},
        {{"--port=-1"}, "--port takes a number from 0 to 65535"},
        {{"--port", "80x"}, "--port takes a number from 0 to 65535"},
        {{"--root="}, "--root needs a folder"},
        {{"--host", "0.0.0.0"}, "unknown option --host"},
        {{"8080"}, "unknown option 8080"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DemoOptions::Parse(c.args, error)) << c.args.front();
        // Only the start of the message is fixed, so more text may follow it.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(GalleryQueryTests, QueryArgumentsAreReadAsTheAppWritesThem) {
    std::string error;
    auto query = GalleryQuery::Parse(
        {{"type", "ModuleOnboarding"}, {"moduleType", "LoyaltyModule"}, {"excludedIds", "3,7"}}, error);
    ASSERT_TRUE(query) << error;
    // The type and module names become the numbers used in the gallery file: ModuleOnboarding is 6
    // and LoyaltyModule is 2.
    EXPECT_EQ(query->type, 6);
    EXPECT_EQ(query->moduleType, 2);
    EXPECT_EQ(query->excludedIds, (std::vector<int>{3, 7}));

    auto plain = GalleryQuery::Parse({{"type", "InitialOnboarding"}}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->type, 5);
    // An absent module type stays unset instead of becoming 0, which matters because the gallery
    // filter treats unset as a choice of its own.
    EXPECT_FALSE(plain->moduleType);
    EXPECT_TRUE(plain->excludedIds.empty());

    // Argument names and type names match in any case, and an empty id list means no exclusions
    // rather than an error.
    auto lenient = GalleryQuery::Parse({{"TYPE", "cameraPermission"}, {"excludedids", ""}}, error);
    ASSERT_TRUE(lenient) << error;
    EXPECT_EQ(lenient->type, 2);
    EXPECT_TRUE(lenient->excludedIds.empty());
}

}  // namespace
