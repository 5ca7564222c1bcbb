/*
 * Builds the script injected into each page's top frame. A fresh random token, the window label
 * and a given post function are bound into a JavaScript bridge, and the plugins' scripts follow
 * it. new_page_token supplies the token that page_init_script embeds, and the bridge sends that
 * token first in every message.
 */
#include "page_script.hpp"

#include <sys/random.h>

#include <array>
#include <cstdint>

#include "json.hpp"

namespace zelm {
namespace {

// Relies on post, TOKEN and LABEL being declared before it in the same closure. The global is
// frozen and defined non-writable and non-configurable, so later page code cannot swap it out.
constexpr std::string_view kIpcScript = R"JS(
  var nextId = 1;
  var callbacks = new Map();
  var nextCallback = 1;
  function invoke(cmd, args) {
    // The token leads: the host checks it before it reads anything else.
    var message = JSON.stringify({ token: TOKEN, id: nextId++, cmd: cmd, args: args === undefined ? {} : args });
    return post(message).then(function (text) {
      var answer = JSON.parse(text);
      if (answer.ok) return answer.value === undefined ? null : answer.value;
      throw answer.error;
    });
  }
  function transformCallback(fn, once) {
    var id = nextCallback++;
    callbacks.set(id, { fn: fn, once: !!once });
    return id;
  }
  function unregisterCallback(id) { callbacks.delete(id); }
  function runCallback(id, data) {
    var entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    if (typeof entry.fn === "function") entry.fn(data);
  }
  Object.defineProperty(window, "__ZELM_IPC__", {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      metadata: Object.freeze({ currentWindow: Object.freeze({ label: LABEL }) })
    }),
    enumerable: false, writable: false, configurable: false
  });
)JS";

}  // namespace

std::string new_page_token() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // Short reads just add to filled; the loop repeats until all 16 bytes are set.
        const auto n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n > 0) filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const auto b : bytes) {
        // Each byte gives two digits, high nibble first: 167 gives 'a' (167 >> 4 is 10) and then
        // '7' (167 & 15), so 16 bytes make 32 digits.
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    return token;
}

std::string page_init_script(std::string_view window_label, std::string_view token, std::string_view post_function,
                             const std::vector<std::string>& plugin_scripts) {
    // Dumping as JSON yields a quoted, escaped string literal, so a quote or newline in the label
    // or token cannot break out of the script.
    const auto quoted = [](std::string_view text) { return Json(text).dump(-1, ' ', true); };
    // Frames other than the top return at once and get neither the bridge nor the plugin scripts.
    std::string script = "(function () {\n  if (window.top !== window) return;\n";
    script += "  var post = " + std::string(post_function) + ";\n";
    script += "  var TOKEN = " + quoted(token) + ";\n";
    script += "  var LABEL = " + quoted(window_label) + ";\n";
    script += kIpcScript;
    for (const auto& plugin : plugin_scripts) {
        // Empty plugin scripts add nothing; every other one runs in its own function and try
        // block.
        if (plugin.empty()) continue;
        script += "  try { (function () {\n" + plugin + "\n  })(); } catch (e) { console.error(e); }\n";
    }
    script += "})();\n";
    return script;
}

}  // namespace zelm
