/*
 * Finds the device's position over the system bus in two phases: Create first asks the bus, with
 * blocking calls, whether the service exists, then starts one asynchronous client request. That
 * request's callback fills the shared State while Poll runs the pending work of GLib's default
 * main context, so without polling no position arrives. The source and the pending request both
 * hold State, and whichever ends last frees it.
 */
#include "engine/location/GeoClueLocationSource.hpp"

#include <gio/gio.h>
#include <geoclue.h>

#include "engine/core/Log.hpp"

namespace Engine {

// Shared with the pending bus calls, which may end after the source has gone.
struct GeoClueLocationSource::State {
    GCancellable* cancellable = nullptr;
    GClueSimple* simple = nullptr;
    std::optional<GeoCoordinate> position;
    bool failed = false;
    // Runs when the last holder lets go, which may be inside the request's callback after the
    // source has gone. Either pointer may still be null.
    ~State() {
        if (simple) g_object_unref(simple);
        if (cancellable) g_object_unref(cancellable);
    }
};

namespace {

// Tells whether the service can be used without starting it: first whether its name has an owner,
// then whether the bus lists it as activatable. A missing bus or two failed calls count as not
// offered.
bool BusOffersGeoClue() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    bool offered = false;
    // Running, or startable on demand by the bus.
    for (const char* method : {"NameHasOwner", "ListActivatableNames"}) {
        bool hasOwner = std::string(method) == "NameHasOwner";
        // Blocks for up to 1000 ms, so a bus that does not answer can hold the caller for about
        // two seconds over both methods.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            hasOwner ? g_variant_new("(s)", GeoClueLocationSource::SERVICE_NAME) : nullptr, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
        if (!reply) {
            // GLib needs a null error before it is passed to the next call, so it is cleared
            // before the second method is tried.
            g_clear_error(&error);
            continue;
        }
        if (hasOwner) {
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            offered = owned;
        } else {
            GVariantIter* names = nullptr;
            const char* name = nullptr;
            g_variant_get(reply, "(as)", &names);
            // "&s" borrows each name from the reply, so the names are not freed here and the reply
            // is released only after the loop.
            while (g_variant_iter_next(names, "&s", &name))
                if (std::string(name) == GeoClueLocationSource::SERVICE_NAME) offered = true;
            g_variant_iter_free(names);
        }
        g_variant_unref(reply);
        if (offered) break;
    }
    g_object_unref(bus);
    return offered;
}

// The location belongs to the client and is not released here. While there is none, the last known
// position stays.
void ReadLocation(GeoClueLocationSource::State& state) {
    if (!state.simple) return;
    GClueLocation* location = gclue_simple_get_location(state.simple);
    if (!location) return;
    state.position = GeoCoordinate{gclue_location_get_latitude(location), gclue_location_get_longitude(location)};
}

}  // namespace

GeoClueLocationSource::GeoClueLocationSource() : state_(std::make_shared<State>()) {}

std::unique_ptr<GeoClueLocationSource> GeoClueLocationSource::Create(const std::string& desktopId) {
    if (!BusOffersGeoClue()) return nullptr;
    std::unique_ptr<GeoClueLocationSource> source(new GeoClueLocationSource());
    // A C callback carries only a plain pointer, so a heap copy of the shared pointer keeps State
    // alive until the callback runs.
    auto* keep = new std::shared_ptr<State>(source->state_);
    source->state_->cancellable = g_cancellable_new();
    gclue_simple_new(
        desktopId.c_str(), GCLUE_ACCURACY_LEVEL_EXACT, source->state_->cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            // Takes the heap copy back, so each return path below frees it.
            std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(data));
            GError* error = nullptr;
            GClueSimple* simple = gclue_simple_new_finish(result, &error);
            if (!simple) {
                // Cancelling is the normal end when the source is destroyed early, so it is not
                // logged.
                if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    Log::Warning(std::string("GeoClue2: no location: ") + (error ? error->message : "unknown error"));
                (*state)->failed = true;
                g_clear_error(&error);
                return;
            }
            (*state)->simple = simple;
            ReadLocation(**state);
        },
        keep);
    return source;
}

GeoClueLocationSource::~GeoClueLocationSource() {
    // A call still on its way keeps the state alive and releases it when it ends.
    if (state_->cancellable) g_cancellable_cancel(state_->cancellable);
}

std::optional<GeoCoordinate> GeoClueLocationSource::Poll() {
    // Runs all work that is ready and stops when none is left; FALSE keeps it from waiting for
    // more.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    ReadLocation(*state_);
    return state_->position;
}

}  // namespace Engine
