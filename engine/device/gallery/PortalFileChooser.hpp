#pragma once
// The desktop portal's file chooser (org.freedesktop.portal.FileChooser) over the session
// bus through GIO. The answer comes as a signal; the GLib main context is pumped once a frame
// while a request is open.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct GalleryPickOptions;

class PortalFileChooser {
public:
    // Called with the chosen local paths (empty: cancelled or failed).
    using Done = std::function<void(std::vector<std::string>)>;

    // Whether the session bus has the portal with a file chooser (asked once per process).
    static bool Available();
    // Opens the chooser; false (and `done` not called) when the request could not be sent.
    static bool Open(const GalleryPickOptions& options, Done done);
};

}  // namespace Engine
