/*
 * Shows desktop notifications through libnotify, initialising it on first use, and probes the
 * notification service with a direct D-Bus call. A click callback is moved into a heap-allocated
 * holder that libnotify frees with the action, and each shown notification keeps its own reference
 * until the service reports it closed.
 */
#include "libnotify_notifier.hpp"

#include <libnotify/notify.h>

#include <memory>

namespace zelm::gtk {
namespace {

struct Pending {
    std::function<void()> on_click;
};

void on_default_action(NotifyNotification*, char*, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    if (pending->on_click) pending->on_click();
}

void free_pending(gpointer data) { delete static_cast<Pending*>(data); }

// The notification object lives until the service says it closed.
void on_closed(NotifyNotification* notification, gpointer) { g_object_unref(notification); }

}  // namespace

Result<void> show_notification(const std::string& app_name, DesktopNotification notification) {
    if (!notify_is_initted() && !notify_init(app_name.c_str())) return Error("the notification service is not available");
    auto* note = notify_notification_new(notification.title.c_str(),
                                         notification.body.empty() ? nullptr : notification.body.c_str(),
                                         notification.icon.empty() ? nullptr : notification.icon.c_str());
    if (notification.on_click) {
        // release hands ownership of the holder to libnotify, which calls free_pending when the
        // action goes away.
        auto pending = std::make_unique<Pending>(Pending{std::move(notification.on_click)});
        notify_notification_add_action(note, "default", "Open", on_default_action, pending.release(), free_pending);
    }
    g_signal_connect(note, "closed", G_CALLBACK(on_closed), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(note, &error)) {
        std::string message = error ? error->message : "the notification could not be shown";
        if (error) g_error_free(error);
        // A notification that never showed drops its reference here; the message is copied before
        // the GError is freed.
        g_object_unref(note);
        return Error(message);
    }
    return {};
}

bool notification_service_answers() {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return false;
    g_autoptr(GVariant) info = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
    // Only whether a reply arrived within the one-second timeout matters; the server's name and
    // version are not read.
    return info != nullptr;
}

}  // namespace zelm::gtk
