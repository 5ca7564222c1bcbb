/*
 * Builds a plugin that routes the page's Notification interface to the desktop shell. The page
 * script installs a fixed window.Notification whose constructor invokes notify and whose
 * requestPermission invokes request_permission. commands() reads the shell at each call, so
 * permission follows whether the shell can show notifications at that moment. notify, show and
 * batch all go through show(), which checks the options, builds a DesktopNotification with a click
 * callback and hands it to the shell. The remaining commands answer fixed values.
 */
#include "notification_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::notification {
namespace {

// The permission lives in a closure variable that starts as "default" and changes only when
// requestPermission resolves, with both prompt states mapped back to "default". The title argument
// is merged last, so it overrides any title inside options. Because the property is neither
// writable nor configurable, later page code cannot replace the interface.
constexpr const char* kPageScript = R"JS(
var permission = "default";
function Notification(title, options) {
  var sent = Object.assign({}, options || {}, { title: title });
  window.__ZELM_IPC__.invoke("plugin:notification|notify", { options: sent });
}
Object.defineProperty(Notification, "permission", {
  enumerable: true,
  get: function () { return permission; }
});
Notification.requestPermission = function () {
  return window.__ZELM_IPC__.invoke("plugin:notification|request_permission", {}).then(function (state) {
    permission = state === "prompt" || state === "prompt-with-rationale" ? "default" : state;
    return permission;
  });
};
Object.defineProperty(window, "Notification", { value: Notification, writable: false, configurable: false });
)JS";

class NotificationPlugin final : public BasicPlugin {
public:
    // shell may be null; then every permission command answers denied and show() fails.
    explicit NotificationPlugin(std::shared_ptr<DesktopShell> shell)
        : BasicPlugin("notification", Json::object(), kPageScript), shell_(std::move(shell)) {}

    CommandTable commands() override {
        CommandTable table;
        // Wraps a fixed value in a command that returns a copy of it on every call.
        const auto constant = [](Json value) {
            return Command::sync([value](Invocation&) -> Result<Json> { return value; });
        };
        // Nobody is asked: notifications are allowed whenever a service on
        // the session bus is there to show them.
        const auto granted = [this] { return shell_ && shell_->notifications_available(); };
        // One command is stored under three names, so request_permission never prompts. It answers
        // the current state: "granted" while the service is there, "denied" once it is gone.
        const auto state = Command::sync([granted](Invocation&) -> Result<Json> {
            return Json(granted() ? "granted" : "denied");
        });
        table["is_permission_granted"] = Command::sync([granted](Invocation&) -> Result<Json> { return Json(granted()); });
        table["request_permission"] = state;
        table["permission_state"] = state;
        table["check_permissions"] = state;
        // Missing options become null, which fails the title check in show().
        table["notify"] = Command::sync([this](Invocation& call) -> Result<Json> {
            if (auto shown = show(call, call.args.value("options", Json())); !shown) return shown.error();
            return Json(nullptr);
        });
        table["show"] = table["notify"];
        // Stops at the first notification that show() refuses. Ones already handed to the shell
        // stay shown, so a failure on the third of five leaves two shown.
        table["batch"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto list = call.args.value("notifications", Json());
            if (!list.is_array()) return invalid_args(call, "notifications must be a list");
            for (const auto& options : list) {
                if (auto shown = show(call, options); !shown) return shown.error();
            }
            return Json(nullptr);
        });
        // Scheduling, channels, action types and listing what is shown are
        // features of mobile systems; here they have nothing to act on.
        for (const char* listing : {"get_active", "get_pending", "list_channels"}) table[listing] = constant(Json::array());
        for (const char* no_op : {"cancel", "remove_active", "create_channel", "delete_channel", "register_action_types",
                                  "register_listener"}) {
            table[no_op] = constant(nullptr);
        }
        return table;
    }

private:
    // Argument errors are checked before the missing shell, so bad options report invalid
    // arguments even without a desktop. A body or icon that is missing or not a string becomes an
    // empty string.
    Result<void> show(const Invocation& call, const Json& options) {
        if (!options.is_object() || !options.value("title", Json()).is_string()) {
            return invalid_args(call, "options must hold a title");
        }
        if (!shell_) return Error("notifications are not available on this desktop");
        const auto text = [&](const char* key) {
            const auto value = options.value(key, Json());
            return value.is_string() ? value.get<std::string>() : std::string();
        };
        DesktopNotification note{text("title"), text("body"), text("icon"), {}};
        const Json extra = options.value("extra", Json::object());
        // Captures the app, the sender's window label and a copy of extra rather than the plugin,
        // since the click may come long after this call returns. If that window has closed by
        // then, the click does nothing. The show and focus results are ignored, and the event goes
        // only to that window.
        note.on_click = [app = call.app, label = call.window_label, extra] {
            if (!app->has_window(label)) return;
            (void)app->show_window(label);
            (void)app->focus_window(label);
            (void)app->emit_to(EventTarget::window(label), kClickedEvent, extra);
        };
        return shell_->notify(std::move(note));
    }

    std::shared_ptr<DesktopShell> shell_;
};

}  // namespace

PluginPtr make_notification_plugin(std::shared_ptr<DesktopShell> shell) {
    return std::make_unique<NotificationPlugin>(std::move(shell));
}

}  // namespace zelm::notification
