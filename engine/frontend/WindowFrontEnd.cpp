/*
 * Connects a desktop window to the player: SDL events go in as pointer, touch, key and text input,
 * and the painted picture comes out through a texture. Open must succeed before Run, which in each
 * turn handles the waiting events, lets the player run a frame and then presents. Drawing happens
 * inside that frame, in a hook added by Open, and drewThisFrame_ tells Present that there is
 * something new. needsPresent_ is the other reason to show a picture, as after a resize. Mouse
 * positions go from window to drawable to screen points, using the scale and viewport kept by
 * UpdateViewport.
 */
#include "engine/frontend/WindowFrontEnd.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "engine/ui/input/EventRouting.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/widgets/InputField.hpp"

namespace Engine {

namespace {

// Longest frame the wall clock may hand the player (after a stall, a drag of the window...).
constexpr double MAX_FRAME_SECONDS = 0.25;

std::string Milliseconds(double ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", ms);
    return buffer;
}

}  // namespace

// Makes no SDL calls; those wait for Open. The player is held by reference and used again in the
// destructor, so it must outlive this object.
WindowFrontEnd::WindowFrontEnd(Player& player, const FrontEndOptions& options)
    : player_(player), options_(options), renderer_(options.windowWidth, options.windowHeight) {
    // The UI works in the fixed screen size from the options, not in the window's size. Resizing
    // the window changes the scaling, not the coordinates the UI sees.
    UISpace::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    // Until the window tells its real size, it is taken to be the size asked for.
    drawableWidth_ = options.windowWidth;
    drawableHeight_ = options.windowHeight;
    viewport_ = FitViewport(drawableWidth_, drawableHeight_, options.width, options.height);
}

// Each step is guarded, so this also cleans up after an Open that failed halfway. The hook goes
// first because it captures this, the clipboard bridge goes before the video system it calls, and
// the texture goes before the renderer, which would otherwise free it too.
WindowFrontEnd::~WindowFrontEnd() {
    if (drawHook_) player_.RemoveFrameHook(drawHook_);
    if (videoStarted_) Clipboard::SetBridge({}, {});
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A failure returns at once and leaves what was already made to the destructor. error may be null.
bool WindowFrontEnd::Open(std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    // Without a display SDL would open an invisible off-screen window; only an explicitly
    // chosen video driver (SDL_VIDEODRIVER) may do that.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not chosen.
    bool driverChosen = chosen && *chosen;
    if (!FrontEndOptions::DisplayAvailable() && !driverChosen) {
        if (error) *error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
    // Set straight after the start, so that the later failures still give the video system back in
    // the destructor.
    videoStarted_ = true;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        if (error) *error = "no usable display (SDL found only its " + driver + " driver)";
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before UpdateViewport
    // makes the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow("Orvalis", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                               options_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("window");
    SDL_SetWindowMinimumSize(window_, 90, 160);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the window still opens, with SDL's software one.
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return fail("renderer");
    Clipboard::SetBridge(
        [] {
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            // SDL hands over the clipboard text as its own allocation, so it is copied first and
            // then freed with SDL_free.
            SDL_free(text);
            return out;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    SDL_StartTextInput();
    // Needs the renderer made above. It replaces the sizes guessed in the constructor with the
    // real ones and creates the first texture.
    UpdateViewport();
    // Drawn in the frame's late phase, as the engine draws; shown once the frame is over.
    drawHook_ = player_.AddFrameHook(FramePhase::Late, [this] {
        // The flag is raised here and cleared by Present, so a drawn picture stays pending until
        // it is shown.
        if (renderer_.Render(needsPresent_)) drewThisFrame_ = true;
        if (!firstFrameLogged_ && renderer_.FramesDrawn() > 0) {
            firstFrameLogged_ = true;
            auto elapsed = std::chrono::steady_clock::now() - options_.launchTime;
            Log::Info("First frame drawn " + Milliseconds(std::chrono::duration<double, std::milli>(elapsed).count()) +
                      " ms after launch");
        }
    });
    return true;
}

// The smaller of the two ratios makes both sides fit. A 1080 x 1920 screen in an 800 x 800 area
// gets the scale 800 / 1920, so it is 450 x 800 with x = 175 and y = 0. A size of zero or less
// gives the default 1 x 1 viewport, which keeps the divisions in ToScreen away from zero.
WindowFrontEnd::Viewport WindowFrontEnd::FitViewport(int drawableWidth, int drawableHeight, int screenWidth,
                                                     int screenHeight) {
    Viewport v;
    if (drawableWidth <= 0 || drawableHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return v;
    double scale = std::min(double(drawableWidth) / screenWidth, double(drawableHeight) / screenHeight);
    v.width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
    v.height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
    // Rounding must not push a side past the drawable area, or the offsets below could turn
    // negative.
    v.width = std::min(v.width, drawableWidth);
    v.height = std::min(v.height, drawableHeight);
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

// The point becomes a fraction of the viewport, and y is flipped because the screen counts
// upwards. With the viewport 450 x 800 at x = 175 and a 1080 x 1920 screen, (400, 200) gives the
// fractions 0.5 and 0.25 and so the point (540, 1440). Both edges count as inside.
std::optional<Vector2> WindowFrontEnd::ToScreen(Vector2 p, const Viewport& v, Vector2 screenSize, bool clamp) {
    float u = (p.x - v.x) / static_cast<float>(v.width);
    float t = (p.y - v.y) / static_cast<float>(v.height);
    if (u < 0 || u > 1 || t < 0 || t > 1) {
        if (!clamp) return std::nullopt;
        u = Clamp01(u);
        t = Clamp01(t);
    }
    return Vector2{u * screenSize.x, (1 - t) * screenSize.y};
}

// Keys not listed give None, which HandleEvent drops. Typed characters arrive as SDL_TEXTINPUT
// events instead.
Key WindowFrontEnd::MapKey(int code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::None;
    }
}

// An InputField on the selected object decides alone, by being active and focused. Other objects
// count as editing when they can handle text input. With no event system or no selection the
// answer is false, which makes Backspace the back key.
bool WindowFrontEnd::IsEditingText() {
    EventSystem* system = EventSystem::Current();
    SceneObject* selected = system ? system->CurrentSelectedObject() : nullptr;
    if (!selected) return false;
    // A field that stays selected after editing ended no longer takes Backspace.
    if (auto* field = selected->GetComponent<InputField>()) return field->IsActiveAndEnabled() && field->IsFocused();
    return EventRouting::CanHandle<ITextInputHandler>(selected);
}

// SDL gives mouse positions in window coordinates, while the viewport is in drawable pixels. In a
// window 900 wide with 1800 drawable pixels the scale is 2, so x = 300 becomes 600.
Vector2 WindowFrontEnd::MouseToDrawable(int x, int y) const {
    return {static_cast<float>(x) * mouseScale_, static_cast<float>(y) * mouseScale_};
}

void WindowFrontEnd::HandleEvent(const SDL_Event& event) {
    Vector2 screen = UISpace::ScreenSize();
    EventSystem* system = EventSystem::Ensure();
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateViewport();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) needsPresent_ = true;
            // A minimised window is the desktop's "app in the background": the app saves then.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) {
                // The flag pairs the calls: SDL also sends RESTORED when a maximised window
                // shrinks back, and that must not resume an app that was never paused.
                paused_ = true;
                player_.Pause(true);
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && paused_) {
                paused_ = false;
                player_.Pause(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // A press while the pointer is already down is ignored, so downs and ups stay paired.
            if (event.button.button != SDL_BUTTON_LEFT || pointerDown_) break;
            auto p = ToScreen(MouseToDrawable(event.button.x, event.button.y), viewport_, screen, false);
            if (!p) break;  // on the bars beside the screen
            pointerDown_ = true;
            lastPointer_ = *p;
            system->InjectPointerDown(*p);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Outside the screen the finger is lifted; while pressed it stays on the edge.
            auto p = ToScreen(MouseToDrawable(event.motion.x, event.motion.y), viewport_, screen, pointerDown_);
            if (!p) break;
            lastPointer_ = *p;
            system->InjectPointerMove(*p);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
            // Clamped, so a release over the bars or outside still reaches the UI, on the nearest
            // edge. Clamping also means p holds a value, which is why it is used without a test.
            auto p = ToScreen(MouseToDrawable(event.button.x, event.button.y), viewport_, screen, true);
            pointerDown_ = false;
            lastPointer_ = *p;
            system->InjectPointerUp(*p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger drives the pointer through SDL's mouse events; the others only
            // count as touches (a pinch).
            const std::int64_t id = static_cast<std::int64_t>(event.tfinger.fingerId);
            auto at = std::find(extraFingers_.begin(), extraFingers_.end(), id);
            if (event.type == SDL_FINGERUP) {
                // A lifted finger that is not in the list is taken for the first one; its release
                // reaches the UI as a mouse event, and the next finger down becomes the first.
                if (at != extraFingers_.end()) {
                    extraFingers_.erase(at);
                    system->InjectTouchUp(static_cast<int>(id));
                } else {
                    anyFingerDown_ = false;
                }
                break;
            }
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            // Finger positions are fractions of the window from 0 to 1, so they are first turned
            // into window coordinates, which MouseToDrawable expects: 0.5 in a window 900 wide is
            // 450.
            auto p = ToScreen(MouseToDrawable(static_cast<int>(event.tfinger.x * static_cast<float>(width)),
                                              static_cast<int>(event.tfinger.y * static_cast<float>(height))),
                              viewport_, screen, true);
            if (!p) break;
            if (event.type == SDL_FINGERDOWN) {
                if (!anyFingerDown_) {
                    anyFingerDown_ = true;
                    break;
                }
                extraFingers_.push_back(id);
                system->InjectTouchDown(static_cast<int>(id), *p);
            } else if (at != extraFingers_.end()) {
                system->InjectTouchMove(static_cast<int>(id), *p);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its amounts with the opposite sign, so they are turned back
            // to the normal direction.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            auto p = ToScreen(MouseToDrawable(event.wheel.mouseX, event.wheel.mouseY), viewport_, screen, false);
            if (!p) break;
            system->InjectScroll(*p, {sign * static_cast<float>(event.wheel.x), sign * static_cast<float>(event.wheel.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = MapKey(event.key.keysym.sym);
            if (key == Key::None) break;
            // Backspace deletes while a field is edited; elsewhere it is the back key.
            if (key == Key::Backspace && !IsEditingText()) key = Key::Escape;
            bool down = event.type == SDL_KEYDOWN;
            // Held keys repeat for editing, never for the back key.
            if (down && event.key.repeat && key == Key::Escape) break;
            if (down) system->InjectKeyDown(key);
            else system->InjectKeyUp(key);
            break;
        }
        case SDL_TEXTINPUT:
            system->InjectText(event.text.text);
            break;
        default:
            break;
    }
}

void WindowFrontEnd::UpdateViewport() {
    if (!sdlRenderer_) return;
    // Starting at 1 keeps the sizes usable if an SDL query leaves them untouched.
    int w = 1, h = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableWidth_ = std::max(w, 1);
    drawableHeight_ = std::max(h, 1);
    // Set before the early return below, so the scale is refreshed even when the viewport stays
    // the same.
    mouseScale_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.f;
    Viewport v = FitViewport(drawableWidth_, drawableHeight_, options_.width, options_.height);
    // The texture test lets the first call go on even when the guessed viewport was already right.
    if (v == viewport_ && texture_) return;
    viewport_ = v;
    // The picture is drawn at the viewport's own resolution, so it stays sharp at any size.
    renderer_.Resize(v.width, v.height);
    // A texture's size is fixed, so a new viewport size needs a new one. It starts without a
    // picture, hence needsPresent_.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, v.width, v.height);
    needsPresent_ = true;
}

void WindowFrontEnd::Present(bool force) {
    if (!texture_ || (!drewThisFrame_ && !force)) return;
    // Cairo's ARGB32 is a native-endian 32-bit word, as is SDL's ARGB8888. Only what was
    // painted again goes up; the texture keeps the rest.
    if (!drewThisFrame_) {
        // Shown again without new drawing, as after the window was uncovered: there is no fresh
        // damage to go by, so the whole picture is uploaded.
        SDL_UpdateTexture(texture_, nullptr, renderer_.Pixels(), renderer_.Stride());
    } else {
        for (const PixelRect& r : renderer_.LastDamage()) {
            // x1 and y1 lie just past the rectangle, so the differences are its width and height.
            // The source starts y0 rows down and x0 pixels of 4 bytes in: with x0 = 10, y0 = 2 and
            // a stride of 1800 that is 3600 + 40 = 3640 bytes.
            SDL_Rect part{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_UpdateTexture(texture_, &part, renderer_.Pixels() + static_cast<std::ptrdiff_t>(r.y0) * renderer_.Stride() + r.x0 * 4,
                              renderer_.Stride());
        }
    }
    SDL_SetRenderDrawColor(sdlRenderer_, 24, 24, 28, 255);
    // The whole target is cleared before each copy, because SDL does not promise to keep its
    // contents after a present. This also paints the bars.
    SDL_RenderClear(sdlRenderer_);
    SDL_Rect dest{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(sdlRenderer_);
    drewThisFrame_ = false;
    needsPresent_ = false;
}

int WindowFrontEnd::Run() {
    if (!window_) {
        Log::Error("The window is not open");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    lastSummary_ = last;
    while (!closed_ && !player_.QuitRequested()) {
        auto frameStart = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
        if (closed_) break;
        // Measured from start to start, so the sleep at the end of the last turn is included. A
        // stall of 2 seconds reaches the player as 0.25.
        double delta = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // Read after the events, which may have just asked for a new picture, and kept for Present
        // once the frame is over.
        bool forced = needsPresent_;
        const double cpuBefore = options_.frameTimes ? FrameTimes::ThreadMilliseconds() : 0;
        player_.Frame(std::clamp(delta, 0.0, MAX_FRAME_SECONDS));
        // Frames that drew nothing are left out of the statistics. The time covers the player's
        // frame and not the upload in Present, and a summary is tried on a drawn frame once five
        // seconds have passed.
        if (options_.frameTimes && drewThisFrame_) {
            frameTimes_.Add(FrameTimes::ThreadMilliseconds() - cpuBefore, renderer_.LastDamagedShare());
            if (frameStart - lastSummary_ >= std::chrono::seconds(FRAME_TIMES_SECONDS)) {
                lastSummary_ = frameStart;
                std::string summary = frameTimes_.Summary(FRAME_TIMES_SECONDS);
                if (!summary.empty()) Log::Info(summary);
            }
        }
        Present(forced);
        int fps = player_.TargetFrameRate() > 0 ? player_.TargetFrameRate() : 60;
        auto frameEnd = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto now = Clock::now();
        // Sleeps for what is left of the frame, cut to whole milliseconds: at 60 frames a second,
        // with 6 ms used, about 10.67 ms remain and the delay is 10. A late frame does not sleep.
        if (now < frameEnd) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(frameEnd - now).count()));
    }
    return 0;
}

}  // namespace Engine
