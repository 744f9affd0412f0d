/*
 * Shows the desktop's file chooser by calling the portal over the session bus and turns its answer
 * into local paths. Available probes for the portal with a blocking call and remembers the answer;
 * Open subscribes to the answer signal, sends the request without waiting, and hooks the frame
 * loop so that GLib can deliver what comes back. A failed call and the answer signal both end in
 * Request::Finish, which runs the callback at most once. The signal subscription owns the request;
 * the pending call and the frame hook hold it weakly.
 */
#include "engine/device/gallery/PortalFileChooser.hpp"

#include <gio/gio.h>

#include <atomic>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"

namespace Engine {

namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* CHOOSER_INTERFACE = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST_INTERFACE = "org.freedesktop.portal.Request";

// Without an address or the standard socket GIO would try to start a bus of its own (X11
// autolaunch); a desktop without one simply has no portal.
bool SessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus. The error code keeps
    // exists from throwing, and a failed check counts as no bus.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// The caller owns the returned reference and must unref it. Null covers both no bus and a failed
// connection, whose error is dropped.
GDBusConnection* SessionBus() {
    if (!SessionBusExists()) return nullptr;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) g_clear_error(&error);
    return bus;
}

// One open request: its signal subscription, the frame hook that pumps GLib, the callback.
struct Request {
    GDBusConnection* bus = nullptr;
    guint subscription = 0;
    Player* player = nullptr;
    // Taken from the scene root; once it has expired, Finish leaves player alone, since the
    // pointer could dangle.
    std::weak_ptr<void> playerLife;
    Connection hook = 0;
    PortalFileChooser::Done done;
    bool finished = false;

    // Ends the request once. Unsubscribing leads GLib to drop the owning pointer, so callers hold
    // a shared_ptr of their own across this call. The flag is set before the callback runs, so a
    // second Finish from inside it returns at once.
    void Finish(std::vector<std::string> paths) {
        if (finished) return;
        finished = true;
        if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
        subscription = 0;
        if (player && !playerLife.expired()) player->RemoveFrameHook(hook);
        PortalFileChooser::Done callback = std::move(done);
        done = nullptr;
        if (callback) callback(std::move(paths));
    }
    ~Request() {
        if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
        if (bus) g_object_unref(bus);
    }
};

std::vector<std::string> PathsOf(GVariant* results) {
    std::vector<std::string> paths;
    GVariant* uris = g_variant_lookup_value(results, "uris", G_VARIANT_TYPE_STRING_ARRAY);
    if (!uris) return paths;
    gsize count = 0;
    const gchar** list = g_variant_get_strv(uris, &count);
    for (gsize i = 0; i < count; ++i) {
        GFile* file = g_file_new_for_uri(list[i]);
        // URIs without a local path give null and are left out, so fewer paths than URIs can come
        // back.
        if (char* path = g_file_get_path(file)) {
            paths.emplace_back(path);
            g_free(path);
        }
        g_object_unref(file);
    }
    g_free(list);
    g_variant_unref(uris);
    return paths;
}

std::atomic<int> tokens{0};

}  // namespace

bool PortalFileChooser::Available() {
    // Asked once per session bus: the answer holds as long as the bus does.
    static std::string askedFor;
    static bool available = false;
    static bool asked = false;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string current = address ? address : "";
    if (asked && askedFor == current) return available;
    asked = true;
    askedFor = current;
    // Set before the early return, so a missing bus is remembered as a no for this address too.
    available = false;
    GDBusConnection* bus = SessionBus();
    if (!bus) return false;
    GError* error = nullptr;
    // The chooser's version property answers only when the portal offers the interface.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, PORTAL_NAME, PORTAL_PATH, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", CHOOSER_INTERFACE, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        &error);
    // Any reply counts; the version itself is not read. The call gives up after 2000 ms, which
    // bounds this wait on the main flow.
    available = reply != nullptr;
    if (reply) g_variant_unref(reply);
    g_clear_error(&error);
    g_object_unref(bus);
    Log::Info(std::string("Gallery: the desktop portal's file chooser is ") + (available ? "there" : "not there"));
    return available;
}

bool PortalFileChooser::Open(const GalleryPickOptions& options, Done done) {
    GDBusConnection* bus = SessionBus();
    if (!bus) return false;
    auto request = std::make_shared<Request>();
    request->bus = bus;
    request->done = std::move(done);

    // The portal answers on a request object whose path follows from our bus name and a token
    // of ours; listening before asking means the answer cannot be missed.
    std::string token = "orvalis" + std::to_string(++tokens);
    // A bus name like :1.42 loses its colon here and its dots below, giving 1_42 and, for the
    // first token, the path /org/freedesktop/portal/desktop/request/1_42/orvalis1.
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender)
        if (c == '.') c = '_';
    std::string path = std::string(PORTAL_PATH) + "/request/" + sender + "/" + token;
    // This heap copy keeps the request alive after Open returns; GLib deletes it through the last
    // argument once the subscription is gone.
    auto* keep = new std::shared_ptr<Request>(request);
    request->subscription = g_dbus_connection_signal_subscribe(
        bus, PORTAL_NAME, REQUEST_INTERFACE, "Response", path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters, gpointer data) {
            std::shared_ptr<Request> request = *static_cast<std::shared_ptr<Request>*>(data);
            guint32 response = 2;
            GVariant* results = nullptr;
            g_variant_get(parameters, "(u@a{sv})", &response, &results);
            std::vector<std::string> paths;
            // 0: chosen; 1: cancelled by the user; 2: the chooser failed.
            if (response == 0) paths = PathsOf(results);
            else if (response != 1) Log::Warning("Gallery: the desktop's file chooser failed");
            if (results) g_variant_unref(results);
            request->Finish(std::move(paths));
        },
        keep, [](gpointer data) { delete static_cast<std::shared_ptr<Request>*>(data); });

    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    // Must be the token used in path, or the answer would arrive on an object nobody listens to.
    g_variant_builder_add(&builder, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&builder, "{sv}", "multiple", g_variant_new_boolean(options.multiple));
    g_variant_builder_add(&builder, "{sv}", "modal", g_variant_new_boolean(TRUE));
    GVariantBuilder filter;
    g_variant_builder_init(&filter, G_VARIANT_TYPE("a(us)"));
    g_variant_builder_add(&filter, "(us)", 1u, options.mimeType.c_str());  // 1: a MIME type
    GVariant* filters = g_variant_new_parsed("[(%s, %@a(us))]", options.title.c_str(), g_variant_builder_end(&filter));
    g_variant_builder_add(&builder, "{sv}", "filters", filters);

    std::weak_ptr<Request> weak = request;
    // Weak, because the answer may finish and free the request before this call's reply is
    // handled; lock then gives null and nothing happens.
    auto* pending = new std::weak_ptr<Request>(weak);
    g_dbus_connection_call(
        bus, PORTAL_NAME, PORTAL_PATH, CHOOSER_INTERFACE, "OpenFile",
        g_variant_new("(ss@a{sv})", "", options.title.c_str(), g_variant_builder_end(&builder)), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::weak_ptr<Request>> weak(static_cast<std::weak_ptr<Request>*>(data));
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (reply) {
                g_variant_unref(reply);
                return;
            }
            Log::Warning(std::string("Gallery: the desktop's file chooser did not open: ") +
                         (error ? error->message : "unknown error"));
            g_clear_error(&error);
            if (auto request = weak->lock()) request->Finish({});
        },
        pending);

    // The bus answers through GLib's main context, which nothing else turns in this app.
    request->player = Player::Current();
    if (request->player) {
        request->playerLife = request->player->SceneRoot()->LifeToken();
        std::weak_ptr<Request> pumped = request;
        request->hook = request->player->AddFrameHook(FramePhase::Early, [pumped] {
            // Keep the request alive while its own answer may finish it.
            std::shared_ptr<Request> alive = pumped.lock();
            // FALSE means no blocking: the loop handles what is ready and leaves, so an open
            // chooser does not stall the frames.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
    }
    return true;
}

}  // namespace Engine
