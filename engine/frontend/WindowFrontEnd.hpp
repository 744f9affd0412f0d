#pragma once
// The app in a desktop window (SDL2): a resizable window of the phone's proportions showing
// the screen scaled to fit (bars fill the rest). The left mouse button is the finger: press,
// drag and release become pointer events, the wheel scrolls. Escape is the phone's back key,
// and so is Backspace unless a text field is being edited. Typed text goes to the selected
// field and the clipboard is the desktop's. Minimising the window pauses the app. Frames run
// at the app's target frame rate on the wall clock; a picture is drawn only when something on
// screen changed.
#include <chrono>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/frontend/FrameTimes.hpp"
#include "engine/frontend/FrontEndOptions.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/input/Key.hpp"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Player;

class WindowFrontEnd {
public:
    // The part of the window's drawable area that shows the screen, in drawable pixels.
    struct Viewport {
        int x = 0, y = 0, width = 1, height = 1;
        bool operator==(const Viewport&) const = default;
    };

    WindowFrontEnd(Player& player, const FrontEndOptions& options);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window; false with the reason when there is no display or SDL fails.
    bool Open(std::string* error);
    // Runs frames until the window is closed or the app quits; the exit code.
    int Run();

    // The largest centred area of the screen's proportions inside a drawable area.
    static Viewport FitViewport(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight);
    // A point in drawable pixels (origin top-left) as a screen point (origin lower left);
    // nothing when it lies outside the viewport, unless `clamp` pulls it onto its edge.
    static std::optional<Vector2> ToScreen(Vector2 drawablePoint, const Viewport& viewport, Vector2 screenSize,
                                           bool clamp);
    // The engine key of an SDL key code, and whether Backspace is the back key right now.
    static Key MapKey(int sdlKeyCode);
    static bool IsEditingText();

    // Turns one SDL event into input for the event system (public for tests).
    void HandleEvent(const SDL_Event& event);

private:
    void UpdateViewport();
    void Present(bool force);
    Vector2 MouseToDrawable(int x, int y) const;

    Player& player_;
    FrontEndOptions options_;
    Renderer renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Viewport viewport_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    float mouseScale_ = 1;  // drawable pixels per window coordinate
    bool pointerDown_ = false;
    // Fingers beside the first, which SDL already reports as the mouse.
    std::vector<std::int64_t> extraFingers_;
    bool anyFingerDown_ = false;
    Vector2 lastPointer_;
    bool needsPresent_ = true;
    static constexpr int FRAME_TIMES_SECONDS = 5;
    FrameTimes frameTimes_;
    std::chrono::steady_clock::time_point lastSummary_;
    bool closed_ = false;
    bool paused_ = false;
    bool videoStarted_ = false;
    Connection drawHook_ = 0;
    bool drewThisFrame_ = false;
    bool firstFrameLogged_ = false;
};

}  // namespace Engine
