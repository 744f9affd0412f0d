// The converter replayed headless against the demo backend from resources/replays/
// converter.txt: the module from its tile with its bubbles, amounts typed and ended in
// Croatian and in English, then the working-hours module opened and left. Each step is judged
// by the texts of the tree dump, and by the pictures changing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/net/WebRequest.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

std::string ReadScript() {
    std::ifstream in(std::string(ORVALIS_SOURCE_DIR) + "/resources/replays/converter.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ConverterReplayTests : public Testing::AppReplay {};

TEST_F(ConverterReplayTests, AmountsInCroatianAndEnglishThenTheWorkingHoursModule) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"converter-intro", {"7,5345"}},
        {"converter-hr", {"0,00 kn", "0,00 €"}},
        {"converter-hr-euro", {"12,34", "92,98 kn"}},
        {"converter-hr-kuna", {"12,34", "92,98 kn", "100", "13,27 €", "Iznos u kunama (kn)"}},
        {"converter-en", {"Amount in euro (€)", "In kuna", "0,00 kn"}},
        {"converter-en-amounts", {"12,34", "92,98 kn", "100", "13,27 €", "Amount in kuna (kn)"}},
        {"working-hours", {}},
        {"menu", {}},
    };
    Launch();
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    std::string chunk, line;
    std::vector<std::string> pictures;
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        chunk.clear();
        std::string name = line.substr(11);
        const Shot& shot = Screenshot(name);
        pictures.push_back(FileBytes(shot.file));
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text << "\n" << shot.tree;
        auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
        ASSERT_NE(app, nullptr);
        if (name == "converter-en") {
            EXPECT_FALSE(ShowsText("Iznos u eurima")) << shot.tree;
        }
        if (name == "working-hours") {
            EXPECT_EQ(app->CurrentModuleTag(), "working_hours_module") << shot.tree;
            EXPECT_FALSE(PathOf("WorkingHoursModule").empty()) << "still open: its start-up record came";
        }
        if (name == "menu") {
            EXPECT_EQ(app->CurrentModule(), nullptr) << shot.tree;
        }
    }
    Replay(chunk);
    ASSERT_EQ(pictures.size(), expected.size());
    for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i + 1]) << "screenshot " << i + 1 << " and the next are the same";
}

}  // namespace
