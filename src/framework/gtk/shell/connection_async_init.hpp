#pragma once

#include <gio/gio.h>

#include <utility>

namespace zelm::gtk {

// Starts the connection a GDBusConnection's asynchronous start was asked for
// in this thread, and answers that start's task with the outcome.
inline void finish_connection_init(GTask* task) {
    GError* error = nullptr;
    if (g_initable_init(G_INITABLE(g_task_get_source_object(task)), g_task_get_cancellable(task), &error)) {
        g_task_return_boolean(task, TRUE);
    } else {
        g_task_return_error(task, error);
    }
}

// Stands `init` in for how every GDBusConnection of the process starts
// asynchronously (g_bus_get and the like), for as long as this lives.
class ConnectionAsyncInit {
public:
    using Init = decltype(GAsyncInitableIface::init_async);

    explicit ConnectionAsyncInit(Init init)
        : klass_(g_type_class_ref(G_TYPE_DBUS_CONNECTION)),
          iface_(static_cast<GAsyncInitableIface*>(g_type_interface_peek(klass_, G_TYPE_ASYNC_INITABLE))),
          previous_(std::exchange(iface_->init_async, init)) {}
    ~ConnectionAsyncInit() {
        iface_->init_async = previous_;
        g_type_class_unref(klass_);
    }
    ConnectionAsyncInit(const ConnectionAsyncInit&) = delete;
    ConnectionAsyncInit& operator=(const ConnectionAsyncInit&) = delete;

private:
    gpointer klass_;
    GAsyncInitableIface* iface_;
    Init previous_;
};

}  // namespace zelm::gtk
