/*
 * Reads the font file once and keeps its bytes in one process-wide state shared by the resolver
 * instances. Constructing a resolver starts the load: on a worker when a player is running,
 * directly otherwise. GetFont hands out null until the bytes have arrived, and a failed load is
 * not tried again until the state is reset. A generation number ties a background result to the
 * load that asked for it.
 */
#include "modules/invoices/share/CustomFontResolver.hpp"

#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"

namespace Orvalis {

namespace {

constexpr const char* DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontState {
    std::mutex mutex;  // the path is read by the loading worker
    std::filesystem::path path = DEFAULT_FONT_FILE;
    std::shared_ptr<const std::vector<std::uint8_t>> fontData;  // main thread only
    bool loading = false;
    const Engine::Player* loadingPlayer = nullptr;  // a load under a player that has ended never arrives
    bool failed = false;
    int generation = 0;  // a reset makes a load still under way arrive nowhere
};

FontState& State() {
    static FontState state;
    return state;
}

// Folds ASCII letters only and ignores the locale, so "Arial" equals "ARIAL" under any language
// setting.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct LoadResult {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::string error;
};

LoadResult ReadFontFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "Cannot open " + path.string()};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {nullptr, "Cannot read " + path.string()};
    // Checks the length alone: 11 bytes are refused, 12 pass. Whether the content really is a font
    // shows when it is opened for drawing.
    if (bytes.size() < 12) return {nullptr, "Not a font file: " + path.string()};
    return {std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), {}};
}

Engine::Task<void> LoadInBackground(Engine::Player* player, std::filesystem::path path, int generation) {
    // A named task: g++ 12 mishandles temporaries inside a co_await expression.
    Engine::Task<LoadResult> reading = player->RunOnWorker([path] { return ReadFontFile(path); });
    LoadResult result = co_await reading;
    FontState& state = State();
    // Has to come before the state is touched. If a load began as generation 1 and a reset made it
    // 2, the late result is dropped and leaves the flags of a newer load alone.
    if (state.generation != generation) co_return;
    state.loading = false;
    if (!result.bytes) {
        state.failed = true;
        Engine::Log::Warning("Failed to load font from StreamingAssets: " + result.error);
        co_return;
    }
    state.fontData = std::move(result.bytes);
    Engine::Log::Info(std::string("Font ") + CustomFontResolver::FontName + " loaded Succesfully!");
}

}  // namespace

CustomFontResolver::CustomFontResolver() {
    FontState& state = State();
    if (state.fontData || state.failed) return;
    // A load begun under another player counts as lost and is started again; the new generation
    // shuts out the old result should it still come.
    if (state.loading && state.loadingPlayer == Engine::Player::Current()) return;
    Load();
}

void CustomFontResolver::Load() {
    FontState& state = State();
    Engine::Log::Info(std::string("Loading font ") + FontName + " from StreamingAssets Async!");
    Engine::Player* player = Engine::Player::Current();
    std::filesystem::path path = FontFilePath();
    if (!player) {
        // Nothing to poll on: read it here.
        LoadResult result = ReadFontFile(path);
        if (result.bytes) {
            state.fontData = std::move(result.bytes);
            Engine::Log::Info(std::string("Font ") + FontName + " loaded Succesfully!");
        } else {
            state.failed = true;
            Engine::Log::Warning("Failed to load font from StreamingAssets: " + result.error);
        }
        return;
    }
    // Set before the task starts, so a second resolver made under the same player returns early
    // instead of reading the file twice.
    state.loading = true;
    state.loadingPlayer = player;
    ++state.generation;
    (void)LoadInBackground(player, std::move(path), state.generation);
}

FontResolverInfo CustomFontResolver::ResolveTypeface(const std::string& familyName, bool /*isBold*/,
                                                     bool /*isItalic*/) const {
    if (!EqualsIgnoringCase(familyName, FontName))
        throw std::invalid_argument("Font family '" + familyName + "' is not supported.");
    return FontResolverInfo{FontName, false, false};
}

std::shared_ptr<const std::vector<std::uint8_t>> CustomFontResolver::GetFont(const std::string& faceName) const {
    // Unlike ResolveTypeface this compares case exactly, so pass the FaceName returned there and
    // not the family name asked for.
    if (faceName != FontName) throw std::invalid_argument("Font '" + faceName + "' is not supported.");
    return State().fontData;
}

std::filesystem::path CustomFontResolver::FontFilePath() {
    std::lock_guard lock(State().mutex);
    return State().path;
}

// Affects the next load only; bytes already loaded stay in use.
void CustomFontResolver::SetFontFilePath(const std::filesystem::path& path) {
    std::lock_guard lock(State().mutex);
    State().path = path;
}

bool CustomFontResolver::IsLoaded() { return State().fontData != nullptr; }

void CustomFontResolver::ResetForTests() {
    FontState& state = State();
    state.fontData.reset();
    state.loading = false;
    state.failed = false;
    ++state.generation;
    // The path returns to the default too, so a test with its own font file sets the path after
    // the reset.
    std::lock_guard lock(state.mutex);
    state.path = DEFAULT_FONT_FILE;
}

}  // namespace Orvalis
