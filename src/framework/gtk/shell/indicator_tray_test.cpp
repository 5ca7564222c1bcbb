// Runs on a session bus of its own (dbus-run-session) under a virtual X
// server, with the stand-in panel named by ZELM_ITEM_WATCHER.
#include "indicator_tray.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "connection_async_init.hpp"

namespace zelm::gtk {
namespace {

// GIO answers a request for a bus connection from a worker thread, which a
// busy machine may run late. This answers each request one bus round trip
// after the one before it, in the order they were made, so whatever the first
// request's caller sends on its answer is answered before the second request
// is.
class LateBusAnswers {
public:
    explicit LateBusAnswers(GDBusConnection* bus) : bus_(bus), swap_(queue) { current_ = this; }
    ~LateBusAnswers() { current_ = nullptr; }
    LateBusAnswers(const LateBusAnswers&) = delete;
    LateBusAnswers& operator=(const LateBusAnswers&) = delete;

    bool all_answered() const { return pending_.empty(); }

private:
    static void queue(GAsyncInitable* initable, int, GCancellable* cancellable, GAsyncReadyCallback done,
                      gpointer data) {
        current_->pending_.push_back(g_task_new(initable, cancellable, done, data));
        if (current_->pending_.size() == 1) current_->round_trip();
    }

    void round_trip() {
        g_dbus_connection_call(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                               nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_round_trip,
                               this);
    }

    static void on_round_trip(GObject* bus, GAsyncResult* result, gpointer data) {
        auto& self = *static_cast<LateBusAnswers*>(data);
        if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr)) {
            g_variant_unref(reply);
        }
        GTask* task = self.pending_.front();
        self.pending_.pop_front();
        finish_connection_init(task);
        g_object_unref(task);
        // From the main loop, after whatever the answer set off has run.
        if (!self.pending_.empty()) {
            g_idle_add(
                [](gpointer next) {
                    static_cast<LateBusAnswers*>(next)->round_trip();
                    return G_SOURCE_REMOVE;
                },
                &self);
        }
    }

    static inline LateBusAnswers* current_ = nullptr;
    GDBusConnection* bus_;
    ConnectionAsyncInit swap_;
    std::deque<GTask*> pending_;
};

void run_until(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

TEST(IndicatorTray, IsOfferedToAPanelThatIsThereWhenTheBusAnswersLate) {
    const char* watcher_path = std::getenv("ZELM_ITEM_WATCHER");
    ASSERT_NE(watcher_path, nullptr);
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    // An item the library fails to offer leaves no trace but a critical.
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));

    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    std::string registered;
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus, nullptr, "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered", "/StatusNotifierWatcher",
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters, gpointer out) {
            const char* item = nullptr;
            g_variant_get(parameters, "(&s)", &item);
            *static_cast<std::string*>(out) = item;
        },
        &registered, nullptr);

    // The panel is on the bus before the tray is made.
    g_autoptr(GSubprocess) watcher =
        g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE, nullptr, watcher_path, nullptr);
    ASSERT_NE(watcher, nullptr);
    bool watching = false;
    const guint watch = g_bus_watch_name_on_connection(
        bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, gpointer seen) { *static_cast<bool*>(seen) = true; }, nullptr,
        &watching, nullptr);
    run_until([&] { return watching; });

    {
        LateBusAnswers late(bus);
        auto tray = make_indicator_tray(TrayIconSpec{.id = "late", .tooltip = "Late"});
        ASSERT_TRUE(tray) << tray.error().message;
        run_until([&] { return !registered.empty() && late.all_answered(); });
        EXPECT_EQ(registered, std::string(g_dbus_connection_get_unique_name(bus)) + "/org/ayatana/NotificationItem/late");
    }

    g_bus_unwatch_name(watch);
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_subprocess_force_exit(watcher);
}

}  // namespace
}  // namespace zelm::gtk
