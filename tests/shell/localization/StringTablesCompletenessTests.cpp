// The shipped string tables against the code: every entry the code looks up by literal table
// and entry name, and every step of the welcome tutorial, exists in Croatian and in English,
// and both languages carry the same entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/localization/StringTables.hpp"
#include "shell/app/Tutorial.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ShellTesting;
using Orvalis::ApplicationManagement::Tutorial;

// Compares the string table files with the entries the program needs. LookupsInSources collects
// table and entry names from the source text, and the last test takes the message texts of the
// tutorial the app really shows; both go through ExpectInBothLanguages, which reads the hr and en
// files with ReadTable. Another test compares the entry names of the two languages table by table.
const fs::path SOURCE_ROOT = ORVALIS_SOURCE_DIR;
const char* const SOURCE_FOLDERS[] = {"engine", "framework", "data", "shell", "modules",
                                      "account", "userdata", "devtools", "app"};

using Entries = std::map<std::string, std::set<std::string>>;  // table -> entries

// Literal lookups: GetLocalizedString("Table", "Entry"), also across a line break.
Entries LookupsInSources() {
    // Matches when both arguments are plain literals, as in GetLocalizedString("Onboarding",
    // "Button.Next"); a name put together at run time is not found and so not checked. The \s*
    // parts also accept line breaks.
    const std::regex lookup(R"re(GetLocalizedString\(\s*"([A-Za-z]+)"\s*,\s*"([^"]+)"\s*\))re");
    Entries found;
    for (const char* folder : SOURCE_FOLDERS) {
        fs::path dir = SOURCE_ROOT / folder;
        // The directory iterator would throw on a folder that does not exist.
        if (!fs::exists(dir)) continue;
        for (const auto& file : fs::recursive_directory_iterator(dir)) {
            if (!file.is_regular_file()) continue;
            std::string ext = file.path().extension().string();
            if (ext != ".cpp" && ext != ".hpp") continue;
            std::ifstream in(file.path());
            std::stringstream text;
            // The file is read into one string because a lookup can span several lines.
            text << in.rdbuf();
            std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it)
                found[(*it)[1]].insert((*it)[2]);
        }
    }
    return found;
}

// A missing file gives an empty object, so its entries are reported as missing one by one. Text
// that is not valid JSON gives a discarded value instead of an exception, and the callers'
// is_object() checks catch that.
nlohmann::json ReadTable(const std::string& locale, const std::string& table) {
    std::ifstream in(SOURCE_ROOT / "resources" / "strings" / locale / (table + ".json"));
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in, nullptr, false);
}

void ExpectInBothLanguages(const std::string& table, const std::string& entry) {
    for (const char* locale : {"hr", "en"}) {
        nlohmann::json texts = ReadTable(locale, table);
        // Leaves only this function, so the caller goes on with its next entry.
        ASSERT_TRUE(texts.is_object()) << locale << "/" << table;
        auto it = texts.find(entry);
        // The order matters: get<std::string>() throws on a value that is not a string.
        EXPECT_TRUE(it != texts.end() && it->is_string() && !it->get<std::string>().empty())
            << "\"" << table << "\" / \"" << entry << "\" has no " << locale << " text";
    }
}

TEST(StringTablesCompleteness, EveryLiteralLookupInTheCodeHasBothLanguages) {
    Entries lookups = LookupsInSources();
    // A scan that found nothing would let the loop below pass without checking anything, so one
    // known lookup has to be there.
    ASSERT_TRUE(lookups["Onboarding"].count("Button.Next")) << "the scan finds the code's lookups";
    for (const auto& [table, entries] : lookups)
        for (const std::string& entry : entries) ExpectInBothLanguages(table, entry);
}

TEST(StringTablesCompleteness, BothLanguagesCarryTheSameEntries) {
    for (const char* table : Engine::StringTables::TABLE_NAMES) {
        nlohmann::json hr = ReadTable("hr", table), en = ReadTable("en", table);
        ASSERT_TRUE(hr.is_object() && en.is_object()) << table;
        std::set<std::string> hrKeys, enKeys;
        for (auto& [key, value] : hr.items()) hrKeys.insert(key);
        for (auto& [key, value] : en.items()) enKeys.insert(key);
        EXPECT_EQ(hrKeys, enKeys) << table;
    }
}

// Has a name of its own because a GoogleTest suite cannot mix TEST with TEST_F.
class WelcomeTutorialTextsTest : public ShellFixture {};

TEST_F(WelcomeTutorialTextsTest, EveryWelcomeStepHasBothLanguages) {
    StartApp();
    app->Onboard();
    const std::vector<Tutorial>& steps = windows->ShowingTutorials();
    // An empty list would make the loop pass without a single check.
    ASSERT_FALSE(steps.empty());
    for (const Tutorial& step : steps) ExpectInBothLanguages("Onboarding", step.MessageText);
}

}  // namespace
