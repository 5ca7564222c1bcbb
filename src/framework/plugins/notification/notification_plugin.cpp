#include "notification_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::notification {
namespace {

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

}  // namespace

PluginPtr make_notification_plugin() {
    return std::make_unique<BasicPlugin>("notification", Json::object(), kPageScript);
}

}  // namespace zelm::notification
