#pragma once
// The one font the invoice share documents use, under the family name "ARIAL": a TrueType
// face read once per run in the background. Bold and italic requests get the regular face;
// any other family or face is refused with an argument error, which fails the document.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvalis {

struct FontResolverInfo {
    std::string FaceName;
    bool MustSimulateBold = false;
    bool MustSimulateItalic = false;
};

class CustomFontResolver {
public:
    static constexpr const char* FontName = "ARIAL";

    // Starts reading the font file unless it is loaded, being read, or failed earlier in this run.
    CustomFontResolver();

    // Throws std::invalid_argument "Font family '<name>' is not supported." for any family but
    // "ARIAL" (case ignored).
    FontResolverInfo ResolveTypeface(const std::string& familyName, bool isBold, bool isItalic) const;
    // Throws std::invalid_argument "Font '<name>' is not supported." for any face but "ARIAL".
    // Null while the font is not loaded.
    std::shared_ptr<const std::vector<std::uint8_t>> GetFont(const std::string& faceName) const;
    std::string DefaultFontName() const { return FontName; }

    // The TrueType file behind "ARIAL" (DejaVu Sans from fonts-dejavu-core by default).
    static std::filesystem::path FontFilePath();
    static void SetFontFilePath(const std::filesystem::path& path);
    static bool IsLoaded();
    // Forgets the loaded font and an earlier failure (tests start each player afresh).
    static void ResetForTests();

private:
    static void Load();
};

}  // namespace Orvalis
