#include "global_shortcut_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::global_shortcut {
namespace {

class GlobalShortcutPlugin final : public BasicPlugin {
public:
    explicit GlobalShortcutPlugin(ShortcutHandler handler) : BasicPlugin("global-shortcut"), handler_(std::move(handler)) {}

private:
    ShortcutHandler handler_;
};

}  // namespace

PluginPtr make_global_shortcut_plugin(ShortcutHandler handler) {
    return std::make_unique<GlobalShortcutPlugin>(std::move(handler));
}

}  // namespace zelm::global_shortcut
