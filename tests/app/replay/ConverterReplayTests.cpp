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
    const std::string script = ReplayScript("converter.txt");
    ASSERT_FALSE(script.empty());
    std::vector<std::string> pictures;
    ASSERT_NO_FATAL_FAILURE(pictures = ReplayShowing(script, expected, [&](const std::string& name, const Shot& shot) {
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
    }));
    ASSERT_EQ(pictures.size(), expected.size());
    ExpectEachChanged(pictures);
}

}  // namespace
