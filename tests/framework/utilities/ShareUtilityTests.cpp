/*
 * Checks permission requests, sharing and opening of files without leaving the process. The
 * fixture replaces the launcher with one that records its arguments, and the share sheet and
 * permissions keep records that the tests read back after each call. Text and PDF go to the share
 * sheet, while ShareFile and OpenContent end in the launcher.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/PlayerFixture.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/ShareSheet.hpp"
#include "framework/utilities/AndroidContentOpenerWrapper.hpp"
#include "framework/utilities/ShareUtility.hpp"

using Orvalis::Utility::AndroidContentOpenerWrapper;
using Orvalis::Utility::Sharing::ShareUtility;

namespace {

class ShareUtilityTests : public Testing::PlayerFixture {
protected:
    ShareUtilityTests() {
        Engine::ExternalOpener::SetDisplay(true);
        // Returning true reports a successful launch although nothing is started. The lambda
        // captures the fixture, so it is usable only while the fixture lives.
        Engine::ExternalOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        file = (temp.Path() / "catalogue.pdf").string();
        // The file has to exist on disk, because OpenContent refuses a path with no file.
        std::ofstream(file) << "%PDF-1.4";
    }

    std::vector<std::vector<std::string>> launched;
    std::string file;
};

}  // namespace

TEST_F(ShareUtilityTests, ReadWritePermissionTrueOnlyWhenBothGranted) {
    EXPECT_TRUE(ShareUtility::RequestReadWritePermission());
    // What is already granted is not asked for again, so the count stays at 0.
    EXPECT_EQ(Engine::Permissions::RequestCount(), 0);

    // Denying one of the two permissions is enough to make the result false, and a single request
    // is made.
    Engine::Permissions::SetDenied(ShareUtility::WRITE_EXTERNAL_STORAGE_PERMISSION, true);
    EXPECT_FALSE(ShareUtility::RequestReadWritePermission());
    EXPECT_EQ(Engine::Permissions::RequestCount(), 1);
}

TEST_F(ShareUtilityTests, TextAndPdfGoToTheShareSheet) {
    ShareUtility::ShareText("Popis", "mlijeko, kruh");
    ShareUtility::SharePDFFile("Račun", file);
    const auto& shared = Engine::ShareSheet::Shared();
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].kind, Engine::SharedItem::Kind::Text);
    EXPECT_EQ(shared[0].content, "mlijeko, kruh");
    EXPECT_EQ(shared[1].kind, Engine::SharedItem::Kind::File);
    EXPECT_EQ(shared[1].subject, "Račun");
    // For a file the shared content is its path, not its bytes.
    EXPECT_EQ(shared[1].content, file);
}

TEST_F(ShareUtilityTests, ShareFileOpensWithDefaultProgramOnDesktop) {
    ShareUtility::ShareFile("Katalog", file);
    ASSERT_EQ(launched.size(), 1u);
    // The file is the last argument; whatever precedes it in the command is left open.
    EXPECT_EQ(launched[0].back(), file);
}

TEST_F(ShareUtilityTests, OpenContentRefusesMissingFile) {
    const std::string missing = (temp.Path() / "missing.pdf").string();
    AndroidContentOpenerWrapper::OpenContent(missing);
    AndroidContentOpenerWrapper::OpenContent("");
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(log.Count("File does not exist at path or permission denied: " + missing, Engine::LogLevel::Error), 1);
    // The prefix alone matches both refusals, the missing file's and the empty path's, so it
    // counts 2 where the full message above counts 1.
    EXPECT_EQ(log.Count("File does not exist at path or permission denied: ", Engine::LogLevel::Error), 2);

    AndroidContentOpenerWrapper::OpenContent(file);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].back(), file);
}
