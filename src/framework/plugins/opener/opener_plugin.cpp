#include "opener_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::opener {
namespace {

constexpr const char* kPageScript = R"JS(
document.addEventListener("click", function (e) {
  if (e.button !== 0 || e.metaKey || e.altKey) return;
  var link = e.composedPath().find(function (node) {
    return node && node.nodeName && node.nodeName.toUpperCase() === "A";
  });
  if (!link || !link.hasAttribute("href")) return;
  if (!(link.target === "_blank" || e.ctrlKey || e.shiftKey)) return;
  var url;
  try { url = new URL(link.href); } catch (_) { return; }
  if (["http:", "https:", "mailto:", "tel:"].indexOf(url.protocol) === -1) return;
  e.preventDefault();
  window.__ZELM_IPC__.invoke("plugin:opener|open_url", { url: url.href });
});
)JS";

}  // namespace

PluginPtr make_opener_plugin() { return std::make_unique<BasicPlugin>("opener", Json::object(), kPageScript); }

}  // namespace zelm::opener
