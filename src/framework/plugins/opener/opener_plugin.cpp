/*
 * Builds a plugin that hands URLs and folders to a Launcher, and provides xdg_open as one such
 * launcher. The page script catches primary clicks on links meant for a new tab and sends http,
 * https, mailto and tel URLs to open_url. open_url refuses a chosen program and anything the
 * opener scope refuses before launching. reveal_item_in_dir launches the folder holding each path.
 * open_link is the host's route for links and logs failures.
 */
#include "opener_plugin.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "framework/core/basic_plugin.hpp"
#include "framework/policy/scope.hpp"

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace zelm::opener {
namespace {

// composedPath finds the anchor even when the click lands on a child element or inside a shadow
// root. Non-primary buttons, meta or alt clicks, same-tab links and other schemes keep their
// default behavior, because preventDefault runs only after every check passes.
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

class OpenerPlugin final : public BasicPlugin {
public:
    // Every command and open_link reach the system only through launcher_.
    explicit OpenerPlugin(Launcher launcher) : BasicPlugin("opener", Json::object(), kPageScript), launcher_(std::move(launcher)) {}

    CommandTable commands() override {
        CommandTable table;
        table["open_url"] = Command::sync([this](Invocation& call) -> Result<Json> {
            const auto url = call.args.value("url", Json());
            if (!url.is_string()) return invalid_args(call, "url must be a string");
            // Opening with a program the page names would let a page start any program.
            if (const auto with = call.args.value("with", Json()); !with.is_null()) {
                return Error("opening with a chosen program is not supported");
            }
            // The scope check runs after the refusal of "with" and before launching, and its
            // refusal text becomes the error.
            if (auto refusal = policy::opener_scope_refusal(call.global_scope, url.get<std::string>())) {
                return Error(*refusal);
            }
            if (auto opened = launcher_(url.get<std::string>()); !opened) return opened.error();
            return Json(nullptr);
        });
        table["reveal_item_in_dir"] = Command::sync([this](Invocation& call) -> Result<Json> {
            Json paths = call.args.value("paths", Json());
            // A single "path" is accepted when "paths" is absent or null, wrapped into a one-item
            // list.
            if (paths.is_null() && call.args.contains("path")) paths = Json::array({call.args["path"]});
            if (!paths.is_array() || paths.empty()) return invalid_args(call, "paths must be a list of paths");
            // Items are checked and launched one at a time, so a bad third path fails after two
            // folders have already opened. Relative paths are refused, and an error from exists
            // counts as not existing.
            for (const auto& item : paths) {
                if (!item.is_string()) return invalid_args(call, "paths must be a list of paths");
                const std::filesystem::path path(item.get<std::string>());
                std::error_code ec;
                if (!path.is_absolute() || !std::filesystem::exists(path, ec)) {
                    return Error("path does not exist: " + path.string());
                }
                // The file manager is shown the folder that holds the item.
                if (auto opened = launcher_(path.parent_path().string()); !opened) return opened.error();
            }
            return Json(nullptr);
        });
        return table;
    }

    // Returns whether the launcher succeeded; a failure is logged to stderr and reported as false.
    bool open_link(AppHandle&, const std::string& url) override {
        if (auto opened = launcher_(url); !opened) {
            std::cerr << "could not open a link with the system: " << opened.error().message << '\n';
            return false;
        }
        return true;
    }

private:
    Launcher launcher_;
};

}  // namespace

// The target is passed as a single argument with no shell in between, and posix_spawnp looks up
// xdg-open on PATH. Success means only that the program started; its exit status is collected by
// the reaping thread and not reported.
Result<void> xdg_open(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (const int failed = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); failed != 0) {
        return Error(std::string("failed to run xdg-open: ") + std::strerror(failed));
    }
    // Reaped in the background so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried on EINTR, and the status is discarded.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

PluginPtr make_opener_plugin(Launcher launcher) { return std::make_unique<OpenerPlugin>(std::move(launcher)); }

}  // namespace zelm::opener
