// A StatusNotifierWatcher for tests, standing in for a panel on a private
// session bus. Every item that registers is reported on standard output as
//   item id=<Id> title=<Title> bus=<bus name> menu=<menu path> items=<id>:<label>|...
// with the labels of its menu's top level, read over com.canonical.dbusmenu.
// The watcher also says a host is registered, as a panel's would, or items
// fall back to the XEmbed tray.
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Introspection data for the watcher; main exports only the first interface, so this node must
// hold just the one.
constexpr const char* kInterface = R"XML(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)XML";

// Each registered item as its bus name joined to its object path, e.g. ":1.42/StatusNotifierItem",
// in registration order; duplicates are kept and nothing is removed.
std::vector<std::string> registered;

// Reads one StatusNotifierItem property through org.freedesktop.DBus.Properties.Get, waiting up to
// 5000 ms. A failed call, or a value whose type is not `type` ("s" for strings, "o" for object
// paths), gives an empty string, which report prints as an empty field.
std::string string_property(GDBusConnection* bus, const std::string& name, const std::string& path, const char* property,
                            const char* type) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.kde.StatusNotifierItem", property), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (!reply) return "";
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(reply, "(v)", &value);
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE(type))) return "";
    return g_variant_get_string(value, nullptr);
}

// Asks for the layout below the root id 0, one level deep, with only the label and type
// properties, and joins the children as id:label with "|", e.g. "1:Open|2:---|3:Quit". A separator
// prints as "---", a missing label as nothing, and a failed call gives an empty string.
std::string menu_items(GDBusConnection* bus, const std::string& name, const std::string& menu) {
    const char* wanted[] = {"label", "type", nullptr};
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, name.c_str(), menu.c_str(), "com.canonical.dbusmenu", "GetLayout",
        g_variant_new("(ii^as)", 0, 1, wanted), G_VARIANT_TYPE("(u(ia{sv}av))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        nullptr);
    if (!reply) return "";
    // The reply is (revision, layout) and the layout is (id, properties, children), so child 2
    // holds the top-level entries, each boxed in a variant.
    g_autoptr(GVariant) layout = g_variant_get_child_value(reply, 1);
    g_autoptr(GVariant) children = g_variant_get_child_value(layout, 2);
    std::string out;
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        g_autoptr(GVariant) boxed = g_variant_get_child_value(children, i);
        g_autoptr(GVariant) child = g_variant_get_variant(boxed);
        gint32 id = 0;
        g_autoptr(GVariant) props = nullptr;
        g_autoptr(GVariant) grandchildren = nullptr;
        g_variant_get(child, "(i@a{sv}@av)", &id, &props, &grandchildren);
        const char* text = nullptr;
        const char* type = nullptr;
        g_variant_lookup(props, "label", "&s", &text);
        g_variant_lookup(props, "type", "&s", &type);
        if (!out.empty()) out += "|";
        out += std::to_string(id) + ":" + (type && std::string(type) == "separator" ? "---" : (text ? text : ""));
    }
    return out;
}

// Prints one line per registration from three property reads, plus one layout read when the item
// names a menu; the flush lets a test reading through a pipe see each line at once.
void report(GDBusConnection* bus, std::string name, std::string path) {
    const auto menu = string_property(bus, name, path, "Menu", "o");
    std::printf("item id=%s title=%s bus=%s menu=%s items=%s\n", string_property(bus, name, path, "Id", "s").c_str(),
                string_property(bus, name, path, "Title", "s").c_str(), name.c_str(), menu.c_str(),
                menu.empty() ? "" : menu_items(bus, name, menu).c_str());
    std::fflush(stdout);
}

void on_call(GDBusConnection* bus, const char* sender, const char*, const char*, const char* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    const char* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    if (std::string(method) == "RegisterStatusNotifierItem") {
        // An item names either its bus name or its object path on the sender's connection.
        const bool is_path = service[0] == '/';
        std::string name = is_path ? sender : service;
        // A bus name given without a path means the protocol's default object path.
        std::string path = is_path ? service : "/StatusNotifierItem";
        registered.push_back(name + path);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // Announces the item with the same name-and-path string that RegisteredStatusNotifierItems
        // lists.
        g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                      "StatusNotifierItemRegistered", g_variant_new("(s)", (name + path).c_str()),
                                      nullptr);
        // The reply is queued before the reads, so the item is free to answer them.
        report(bus, name, path);
        return;
    }
    // RegisterStatusNotifierHost and any other call succeed and change nothing; the host is
    // reported through the property instead.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Answers the three readable properties: a host is always registered, the protocol version is 0,
// and anything else gets the list of registered items.
GVariant* on_get(GDBusConnection*, const char*, const char*, const char*, const char* property, GError**, gpointer) {
    const std::string name = property;
    if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (name == "ProtocolVersion") return g_variant_new_int32(0);
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const auto& item : registered) g_variant_builder_add(&list, "s", item.c_str());
    return g_variant_builder_end(&list);
}

}  // namespace

int main() {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, &error);
    // Method calls and property reads only; with no set_property handler, no property can be
    // written.
    static const GDBusInterfaceVTable vtable = {on_call, on_get, nullptr, {}};
    if (!g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable, nullptr,
                                           nullptr, &error)) {
        std::fprintf(stderr, "cannot export the watcher: %s\n", error->message);
        return 1;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Owning the well-known name is what lets items find this watcher; "watching" tells the test
    // it may start them, and losing the name quits the loop.
    g_bus_own_name_on_connection(
        bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const char*, gpointer) {
            std::printf("watching\n");
            std::fflush(stdout);
        },
        [](GDBusConnection*, const char*, gpointer lost) { g_main_loop_quit(static_cast<GMainLoop*>(lost)); }, loop,
        nullptr);
    g_main_loop_run(loop);
    // The loop ends only when the name is lost, so reaching here is a failure.
    return 1;
}
