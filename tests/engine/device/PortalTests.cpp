// The gallery through the desktop portal's file chooser, against a stand-in portal on a
// private session bus.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/device/gallery/PortalFileChooser.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

constexpr const char* CHOOSER_XML =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "<property name='version' type='u' access='read'/></interface></node>";

// A portal on its own thread and main context, answering every OpenFile with `response` and
// `uris`, and noting what it was asked.
class StandInPortal {
public:
    // Set these before a pick starts: Method reads them on the portal's thread while it answers.
    // The uris are sent only when response is 0.
    guint32 response = 0;
    std::vector<std::string> uris;
    bool refuse = false;  // OpenFile fails outright

    struct Asked {
        bool multiple = false;
        std::string filter;
    };

    // Starts the thread in the body, once all members are initialised, and waits until Run has
    // finished its setup. A failed connection also sets started_, so the wait ends either way and
    // Serving() tells the two outcomes apart.
    explicit StandInPortal(std::string address) : address_(std::move(address)) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return started_; });
    }
    // loop_ is set by now because the constructor waited for it. The join must come before the
    // members go, since Run still uses them while it cleans up.
    ~StandInPortal() {
        g_main_loop_quit(loop_);
        thread_.join();
    }
    // Hands out a copy made under the lock, because Method appends to the list on the portal's
    // thread.
    std::vector<Asked> AskedSoFar() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    bool Serving() const { return serving_; }

private:
    void Run() {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls for an object on the thread-default context in force when the
        // object is registered. This push therefore has to precede the registration, or Method
        // would not run on this thread's loop.
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(CHOOSER_XML, nullptr);
        if (connection) {
            static const GDBusInterfaceVTable vtable = {&StandInPortal::Method, &StandInPortal::Property, nullptr, {}};
            g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable,
                                              this, nullptr, nullptr);
            // The name is requested after the object is registered, so a client that finds the
            // name owned also finds the chooser behind it.
            GVariant* owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                nullptr);
            serving_ = owned != nullptr;
            if (owned) g_variant_unref(owned);
        }
        g_clear_error(&error);
        {
            // Set under the mutex so that the constructor cannot miss the wake-up between testing
            // the flag and going to sleep. It also makes loop_ visible to the constructing thread.
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        ready_.notify_all();
        g_main_loop_run(loop_);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_dbus_node_info_unref(node);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static GVariant* Property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
        return g_variant_new_uint32(3);
    }

    // Answers in the portal's two stages: the call returns at once with the path of a request
    // object, and the outcome follows as a Response signal on that path.
    static void Method(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StandInPortal*>(data);
        // Returns before anything is noted, so refused calls do not appear in AskedSoFar().
        if (self->refuse) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "no chooser today");
            return;
        }
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // The &s strings are borrowed from parameters and must not be freed, while @a{sv} yields a
        // new reference that is released below.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        Asked asked;
        // The "b" format writes a gboolean, which is as wide as an int, so the address of a C++
        // bool must not be passed here.
        gboolean multiple = FALSE;
        g_variant_lookup(options, "multiple", "b", &multiple);
        asked.multiple = multiple;
        // Stays "none" if the caller sent no token. A token that is found points into options, so
        // the path has to be built before options is released.
        const gchar* token = "none";
        g_variant_lookup(options, "handle_token", "&s", &token);
        if (GVariant* filters = g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"))) {
            GVariant* first = g_variant_get_child_value(filters, 0);
            GVariant* patterns = g_variant_get_child_value(first, 1);
            guint32 kind = 0;
            const gchar* pattern = nullptr;
            g_variant_get_child(patterns, 0, "(u&s)", &kind, &pattern);
            asked.filter = std::to_string(kind) + ":" + pattern;
            g_variant_unref(patterns);
            g_variant_unref(first);
            g_variant_unref(filters);
        }
        // Drops the leading colon of the unique bus name and turns dots into underscores, so
        // ":1.42" gives "1_42" and a path ending in request/1_42/ and the token. The caller can
        // work out the same path beforehand and listen on it.
        std::string name = sender + 1;
        for (char& c : name)
            if (c == '.') c = '_';
        std::string path = std::string("/org/freedesktop/portal/desktop/request/") + name + "/" + token;
        {
            std::lock_guard lock(self->mutex_);
            self->asked_.push_back(asked);
        }
        g_variant_unref(options);
        // The reply goes out before the signal on the same connection, so the caller receives the
        // request path first.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));

        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        std::vector<const gchar*> list;
        for (const std::string& uri : self->uris) list.push_back(uri.c_str());
        // With any other response the results dictionary goes out empty.
        if (self->response == 0)
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(list.data(), static_cast<gssize>(list.size())));
        // Naming the sender as destination makes this a signal to that one client instead of a
        // broadcast.
        g_dbus_connection_emit_signal(connection, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(u@a{sv})", self->response, g_variant_builder_end(&results)), nullptr);
    }

    std::string address_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    std::atomic<bool> serving_{false};
    std::vector<Asked> asked_;
};

class PortalTest : public Testing::PlayerFixture {
protected:
    PortalTest() {
        bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus);
        portal.emplace(g_test_dbus_get_bus_address(bus));
        GalleryPicker::SetBackend(GalleryPicker::Backend::Auto);
    }
    ~PortalTest() override {
        portal.reset();
        g_test_dbus_down(bus);
        g_object_unref(bus);
    }
    // Runs one pick to its end. No value means the guard timer fired first; an empty list means
    // the pick ended without pictures.
    std::optional<std::vector<std::string>> Pick(bool multiple) {
        std::optional<std::vector<std::string>> picked;
        GalleryPicker::PickImages({.multiple = multiple}).Then([&](const std::vector<std::string>& paths) { picked = paths; });
        // The answer comes over the bus in real time: between frames, wait for the bus's next
        // message (a guard timer ends a wait that would never end).
        bool timedOut = false;
        guint guard = g_timeout_add(
            5000, [](gpointer flag) { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &timedOut);
        // Step runs a frame of the app, then the blocking iteration sleeps until the default
        // context has something to do. The second test of picked avoids a needless sleep when that
        // frame already brought the answer.
        while (!picked && !timedOut) {
            driver->Step();
            if (!picked) g_main_context_iteration(nullptr, TRUE);
        }
        // A timer that fired has removed itself by returning G_SOURCE_REMOVE, so its id is valid
        // here only if it did not fire.
        if (!timedOut) g_source_remove(guard);
        return picked;
    }
    GTestDBus* bus = nullptr;
    std::optional<StandInPortal> portal;
};

TEST_F(PortalTest, TheDesktopsChooserAnswersThePick) {
    ASSERT_TRUE(portal->Serving());
    ASSERT_TRUE(PortalFileChooser::Available());

    struct Case {
        bool multiple;
        guint32 response;
        std::vector<std::string> uris;
        bool refuse;
        std::vector<std::string> expected;
    };
    // The first case shows that %20 in a URI becomes a space in the path. Responses 1 and 2 and a
    // refused call all end as an empty list.
    const std::vector<Case> cases = {
        {false, 0, {"file:///home/ana/Slike/kartica%20moja.png"}, false, {"/home/ana/Slike/kartica moja.png"}},
        {true, 0, {"file:///tmp/a.jpg", "file:///tmp/b.png"}, false, {"/tmp/a.jpg", "/tmp/b.png"}},
        {false, 1, {}, false, {}},
        {false, 2, {}, false, {}},
        {false, 0, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.empty() ? "nothing" : c.expected.front());
        portal->response = c.response;
        portal->uris = c.uris;
        portal->refuse = c.refuse;
        std::optional<std::vector<std::string>> picked = Pick(c.multiple);
        ASSERT_TRUE(picked.has_value()) << "the pick always ends";
        EXPECT_EQ(*picked, c.expected);
        EXPECT_FALSE(GalleryPicker::IsPickOpen());
        EXPECT_EQ(InAppPicturePicker::Current.Get(), nullptr) << "the app's own picker stays closed";
    }
    std::vector<StandInPortal::Asked> asked = portal->AskedSoFar();
    // Five picks leave four records, because the refused one returns before it is noted.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_FALSE(asked[0].multiple);
    EXPECT_TRUE(asked[1].multiple);
    EXPECT_EQ(asked[0].filter, "1:image/*");
}

}  // namespace
