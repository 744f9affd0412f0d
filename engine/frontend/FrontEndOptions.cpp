/*
 * Turns command line arguments into front-end options in one pass, collecting unknown ones for the
 * caller. Parsing stops at the first error, which is kept as text in the result. After the loop
 * come the settings that depend on several options: the default window size, and the headless mode
 * a script forces.
 */
#include "engine/frontend/FrontEndOptions.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace Engine {

namespace {

// Accepts the text only if all of it is a number that fits an int: "12a", "" and "+5" give
// nothing. "-5" passes, so callers check the range themselves.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH" with both sides from 1 to MAX_SIZE.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1x2x3" fails because "2x3" is no whole number.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto w = WholeNumber(text.substr(0, x));
    auto h = WholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > FrontEndOptions::MAX_SIZE || *h > FrontEndOptions::MAX_SIZE)
        return false;
    // Written only once both sides are good; a bad size leaves the caller's values as they were.
    width = *w;
    height = *h;
    return true;
}

bool Present(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

FrontEndOptions::ParseResult FrontEndOptions::Parse(const std::vector<std::string>& args) {
    ParseResult result;
    FrontEndOptions& o = result.options;
    bool windowSizeGiven = false;
    for (std::size_t i = 0; i < args.size() && result.Ok(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i past it, even if it starts with "--".
        // At the end of the list it sets the error instead.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            // --headless and --window write the same field, so the later one wins.
            o.mode = Mode::Headless;
        } else if (arg == "--window") {
            o.mode = Mode::Window;
        } else if (arg == "--frame-times") {
            o.frameTimes = true;
        } else if (arg == "--frames") {
            if (!value(v)) break;
            auto n = WholeNumber(v);
            if (!n || *n < 0) result.error = "--frames needs a whole number of frames, 0 or more, not '" + v + "'";
            else o.frames = *n;
        } else if (arg == "--size") {
            if (!value(v)) break;
            if (!ParseSize(v, o.width, o.height))
                result.error = "--size needs WIDTHxHEIGHT in pixels (1 to 8192), not '" + v + "'";
        } else if (arg == "--window-size") {
            if (!value(v)) break;
            if (!ParseSize(v, o.windowWidth, o.windowHeight))
                result.error = "--window-size needs WIDTHxHEIGHT in pixels (1 to 8192), not '" + v + "'";
            windowSizeGiven = true;
        } else if (arg == "--out") {
            if (!value(v)) break;
            if (v.empty()) result.error = "--out needs a folder";
            else o.outDir = v;
        } else if (arg == "--script") {
            if (!value(v)) break;
            if (v.empty()) result.error = "--script needs a file";
            else o.script = v;
        } else {
            result.rest.push_back(arg);
        }
    }
    if (!windowSizeGiven) {
        // Without a size of its own the window shows the screen whole, at most 960 pixels a side.
        double scale = std::min(1.0, 960.0 / std::max(o.width, o.height));
        // 1080x1920 gives scale 960 / 1920 = 0.5 and a 540x960 window; 800x600 keeps its size
        // because the scale stops at 1. The lower bound of 1 matters for extreme shapes: 8192x1
        // would round to a height of 0.
        o.windowWidth = std::max(1, static_cast<int>(std::lround(o.width * scale)));
        o.windowHeight = std::max(1, static_cast<int>(std::lround(o.height * scale)));
    }
    // Has to come before the script sets the mode to Headless, which would hide the conflict.
    if (result.Ok() && o.mode == Mode::Window && !o.script.empty())
        result.error = "--script replays input headless; it cannot be combined with --window";
    // A script is a replay, so it always runs headless.
    if (result.Ok() && !o.script.empty()) o.mode = Mode::Headless;
    return result;
}

std::string FrontEndOptions::Usage() {
    return "  --headless          run without a window, on the virtual clock\n"
           "  --window            a window or nothing: no headless fallback\n"
           "  --frames N          headless: run at least N frames (120 without a script)\n"
           "  --size WxH          screen size in pixels (1080x1920)\n"
           "  --window-size WxH   window size on the desktop (the screen scaled to 960 at most)\n"
           "  --out DIR           folder for headless screenshots (screenshots)\n"
           "  --script FILE       headless input script: tap, drag, key, text, wait, screenshot\n"
           "  --frame-times       window: log the frames' processor time every five seconds\n";
}

bool FrontEndOptions::DisplayAvailable() { return Present("DISPLAY") || Present("WAYLAND_DISPLAY"); }

}  // namespace Engine
