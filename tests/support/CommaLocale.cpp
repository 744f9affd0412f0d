/*
 * Tries installed locales first and builds one only if snprintf still writes no comma, so the
 * result rests on a probe and not on a locale's name.
 */
#include "support/CommaLocale.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>

#include <unistd.h>

namespace Testing {

namespace {

struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: groups of three, so 1234567 prints as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

bool TrySetC(const char* name) { return name && std::setlocale(LC_ALL, name) != nullptr; }

bool CWritesComma() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    return std::string(buffer) == "0,5";
}

// A locale compiled once per process into a temporary folder that LOCPATH names.
bool BuildLocale() {
    static const bool built = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("orvalis-locales-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::string command = "localedef -i hr_HR -f UTF-8 '" + (dir / "hr_HR.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef can report failure for mere warnings, so a locale that was written anyway
        // still counts.
        if (std::system(command.c_str()) != 0 && !fs::exists(dir / "hr_HR.UTF-8")) return false;
        ::setenv("LOCPATH", dir.c_str(), 1);
        return true;
    }();
    return built;
}

}  // namespace

CommaLocale::CommaLocale() {
    // Copied, because later setlocale calls may overwrite the returned string.
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previousC_ = current;
    for (const char* name : {"hr_HR.UTF-8", "hr_HR.utf8", "de_DE.UTF-8", "de_DE.utf8"})
        if (TrySetC(name)) break;
    if (!CWritesComma() && BuildLocale()) TrySetC("hr_HR.UTF-8");
    cLibraryComma_ = CWritesComma();
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
}

CommaLocale::~CommaLocale() {
    // Goes first: installing the named classic locale also sets the C locale to "C", which would
    // undo the line below.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previousC_.empty() ? "C" : previousC_.c_str());
}

}  // namespace Testing
