#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/policy/scope.hpp"

namespace zelm::policy {

// One way a command is granted: to windows and web views whose labels match
// the glob patterns, on the app's local origin, with an optional command scope.
struct GrantEntry {
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::optional<int> scope;  // key into PermissionSet::command_scopes
};

// The resolved permission set: every granted command key with its entries,
// the command scopes, the plugins' global scopes and the host's own commands
// (granted to the capability's windows, without scope). Nothing here changes
// after start-up.
struct PermissionSet {
    std::string local_origin;
    std::vector<std::string> windows;   // the capability's window patterns
    std::vector<std::string> webviews;  // and its web-view patterns
    std::map<std::string, std::vector<GrantEntry>, std::less<>> grants;
    std::map<int, UrlScope> command_scopes;
    std::map<std::string, UrlScope, std::less<>> global_scopes;  // by plugin name
    std::vector<std::string> own_commands;
};

// Outcome of the check: either the scopes handed to the handler or the
// refusal text the page's call fails with.
struct CallDecision {
    bool allowed = false;
    const UrlScope* command_scope = nullptr;  // null when the grant has none
    const UrlScope* global_scope = nullptr;   // null when the plugin has none
    std::string error;
};

// The one permission check for every call from any page. `origin` is the
// origin of the calling web view's current page (a full URL is reduced to its
// origin first); only the set's local origin may call.
CallDecision check_call(const PermissionSet& set, std::string_view key, std::string_view window_label,
                        std::string_view webview_label, std::string_view origin);

// "Command <key> not allowed by ACL"
std::string not_allowed_message(std::string_view key);
// "Command <key> not found": a permitted key without a handler.
std::string not_found_message(std::string_view key);

// "plugin:http|fetch" -> "http"; empty for a key without the plugin prefix.
std::string_view plugin_of(std::string_view key);

// List settings by their names in the settings file, as "allowFromSetting"
// names them.
using ListSettings = std::span<const std::pair<std::string_view, std::span<const std::string_view>>>;

// Builds the set from a capability file's JSON (config/capabilities.json).
// "${name}" in a URL pattern is replaced by the build setting of that name,
// and "allowFromSetting" reads the lists (by default the compiled-in ones).
// Throws std::invalid_argument naming the fault when the file is malformed.
PermissionSet resolve_permissions(std::string_view capability_json);
PermissionSet resolve_permissions(std::string_view capability_json, ListSettings lists);

// The program's own set, resolved once from the compiled-in capability file.
const PermissionSet& app_permissions();

}  // namespace zelm::policy
