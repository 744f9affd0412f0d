// Reading a content folder: what is refused at start, what only warns, and which request paths
// may name a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/ContentFolder.hpp"
#include "app/demo_backend/DemoContent.hpp"
#include "support/PlayerFixture.hpp"

namespace {

namespace fs = std::filesystem;
using Orvalis::DemoBackend::ContentFolder;
using Orvalis::DemoBackend::DemoContent;

// Builds a small content folder in a temporary directory and checks what the loader and the path
// resolver make of it. The fixture lays down two pictures inside the folder and one file outside
// it; the tests then write the JSON files, mostly through Load, and look at the returned content,
// the error text or the warnings. Refusals are matched by a fragment of the message, warnings by
// their full text and order. One test also starts a server on the same folder and fetches pictures
// over HTTP.
constexpr const char* EMPTY_GALLERIES = "[]";
constexpr const char* ONE_MESSAGE = R"([{"Id": 1, "Subject": "S", "ImagePath": "/media/a.png"}])";

void Write(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so without this the write would fail silently.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return;
    // an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

class DemoContentTests : public ::testing::Test {
protected:
    // A separate folder, so that a link to its file really leaves the content root.
    Testing::TempFolder outside;
    Testing::TempFolder temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path root = temp.Path() / "content";

    void SetUp() override {
        Write(root / "media/a.png", "picture");
        Write(root / "media/slides/b.png", "picture");
        Write(outside.Path() / "secret.png", "secret");
    }

    std::optional<DemoContent> Load(const std::string& messages, const std::string& galleries, std::string& error) {
        // Both files are overwritten on every call, so a table of cases can call Load again and
        // again without leftovers from the previous case.
        Write(root / DemoContent::MESSAGES_FILE, messages);
        Write(root / DemoContent::GALLERIES_FILE, galleries);
        return DemoContent::Load(ContentFolder(root), error);
    }
};

TEST_F(DemoContentTests, ResolveNamesOnlyRegularFilesInsideTheFolder) {
    // Both links lead to existing regular files, so the different results for out.png and in.png
    // come from where the target lies, not from being a link.
    fs::create_symlink(outside.Path() / "secret.png", root / "media/out.png");
    fs::create_symlink(root / "media/a.png", root / "media/in.png");
    ContentFolder folder(root);
    struct Case {
        const char* path;
        bool served;
    };
    // Several refused paths, such as "media//a.png" and "media/slides/../a.png", would open a.png
    // if handed to the file system. Only the plain spelling is accepted, so a file has one name in
    // a request.
    const Case cases[] = {
        {"media/a.png", true},
        {"media/slides/b.png", true},
        {"media/in.png", true},
        {"media/out.png", false},
        {"media/slides", false},
        {"media/missing.png", false},
        {"", false},
        {"/media/a.png", false},
        {"media//a.png", false},
        {"media/a.png/", false},
        {"./media/a.png", false},
        {"media/slides/../a.png", false},
        {"media\\a.png", false},
        {"media/a.png\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder.Resolve(c.path).has_value(), c.served) << '"' << c.path << '"';
    }
    // The text is 11 characters, a NUL and an x, 13 in all. The explicit length keeps the NUL; as
    // a plain C string in the table it would end at "media/a.png", which is served.
    EXPECT_FALSE(folder.Resolve(std::string("media/a.png\0x", 13)).has_value());
}

TEST_F(DemoContentTests, ALinkOutOfTheMediaFolderIsNotServed) {
    fs::create_symlink(outside.Path() / "secret.png", root / "media/out.png");
    std::string error;
    // Called for its two JSON files, which the server started on this root reads again.
    ASSERT_TRUE(Load(ONE_MESSAGE, EMPTY_GALLERIES, error)) << error;
    Testing::RunningDemoBackend server(root);
    ASSERT_TRUE(server.Ok());
    auto served = server.Client()->Get("/media/a.png");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, "picture");
    auto refused = server.Client()->Get("/media/out.png");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    // The linked file holds the word "secret", so this shows that its content does not leak into
    // the error page.
    EXPECT_EQ(refused->body.find("secret"), std::string::npos);
}

TEST_F(DemoContentTests, ContentTheRoutesCannotServeIsRefusedAtStart) {
    struct Case {
        const char* messages;
        const char* galleries;
        const char* error;  // part of the message
    };
    // A faulty messages file is paired with an empty gallery list and a faulty gallery file with a
    // valid message, so only one of the two files can cause the refusal.
    const Case cases[] = {
        {"[", EMPTY_GALLERIES, "messages.json is not valid JSON"},
        {R"({"Id": 1})", EMPTY_GALLERIES, "messages.json must hold an array"},
        {R"([{"Id": 1}, {"Id": 1}])", EMPTY_GALLERIES, "repeats the id 1"},
        {R"([{"Subject": "no id"}])", EMPTY_GALLERIES, "no integer \"Id\""},
        {R"([{"Id": "1"}])", EMPTY_GALLERIES, "no integer \"Id\""},
        {R"([7])", EMPTY_GALLERIES, "is not an object"},
        {ONE_MESSAGE, R"([{"Id": 1, "Slides": []}])", "needs a \"Type\""},
        {ONE_MESSAGE, R"([{"Id": 1, "Type": "Holiday"}])", "needs a \"Type\""},
        {ONE_MESSAGE, R"([{"Id": 1, "Type": "ModuleOnboarding", "ModuleType": "GardenModule"}])",
         "unknown \"ModuleType\""},
        {ONE_MESSAGE, R"([{"Id": 1, "Type": 5, "Slides": {"ImageUrl": "/media/a.png"}}])", "not an array of objects"},
        {ONE_MESSAGE, R"([{"Id": 2, "Type": 5}, {"Id": 2, "Type": 6}])", "repeats the id 2"},
    };
    for (const Case& c : cases) {
        // Fresh for every case, so the message of an earlier case cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Load(c.messages, c.galleries, error)) << c.messages << " " << c.galleries;
        EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error;
    }
}

TEST_F(DemoContentTests, AMissingFileIsNamedInTheError) {
    // Written directly because Load would create the galleries file as well.
    Write(root / DemoContent::MESSAGES_FILE, ONE_MESSAGE);
    std::string error;
    EXPECT_FALSE(DemoContent::Load(ContentFolder(root), error));
    EXPECT_NE(error.find(DemoContent::GALLERIES_FILE), std::string::npos) << error;
}

TEST_F(DemoContentTests, PicturesThatWouldNotBeServedOnlyWarn) {
    std::string error;
    auto content = Load(R"([{"Id": 1, "ImagePath": "/media/a.png", "ImageSmallPath": "/media/gone.png",
                             "Image1Path": null}])",
                        R"([{"Id": 1, "Type": "InitialOnboarding", "Slides": [
                              {"ImageUrl": "/media/slides/b.png", "BackgroundColorHex": "FF8800"},
                              {"ImageUrl": "/elsewhere/a.png", "BackgroundColorHex": "orange"},
                              {"ImageUrl": "", "BackgroundColorHex": ""}]}])",
                        error);
    ASSERT_TRUE(content) << error;
    // Message pictures come first, then slide pictures, in file order. The null and the empty path
    // count as no picture, while gone.png stays listed although it does not exist.
    EXPECT_EQ(content->PicturePaths(),
              (std::vector<std::string>{"/media/a.png", "/media/gone.png", "/media/slides/b.png", "/elsewhere/a.png"}));
    // Colour warnings come before picture warnings. "FF8800" and the empty colour pass; only
    // "orange" is reported, with the entry counted from 0.
    EXPECT_EQ(content->Warnings(),
              (std::vector<std::string>{"slidegalleries.json entry 0 has a slide colour that is not hexadecimal: orange",
                                        "picture not served: /media/gone.png", "picture not served: /elsewhere/a.png"}));
}

TEST_F(DemoContentTests, GalleryTypesMayBeNamesInAnyCaseOrNumbers) {
    std::string error;
    auto content = Load(ONE_MESSAGE,
                        R"([{"Id": 1, "Type": 5}, {"Id": 2, "Type": "initialonboarding"},
                            {"Id": 3, "Type": "ModuleOnboarding", "ModuleType": 2},
                            {"Id": 4, "Type": 6, "ModuleType": null}])",
                        error);
    ASSERT_TRUE(content) << error;
    Orvalis::DemoBackend::GalleryQuery query;
    query.type = 5;
    // Id 1 gives its type as the number 5 and Id 2 as a lower-case name; both must match the same
    // query.
    EXPECT_EQ(content->Galleries(query).size(), 2u);
    query.type = 6;
    query.moduleType = 2;
    auto galleries = content->Galleries(query);
    ASSERT_EQ(galleries.size(), 1u);
    // Ids 3 and 4 are both of type 6, one written as a name and one as a number, so the module
    // type 2 decides for Id 3.
    EXPECT_EQ(galleries[0]["Id"], 3);
    // An unset module type does not mean any module: it selects Id 4, whose ModuleType is null,
    // and leaves out Id 3.
    query.moduleType.reset();
    galleries = content->Galleries(query);
    ASSERT_EQ(galleries.size(), 1u);
    EXPECT_EQ(galleries[0]["Id"], 4);
}

}  // namespace
