/*
 * Builds the permission set from a capability file and answers the per-call check.
 * resolve_permissions validates the JSON, fills "${name}" build settings into URL patterns, adds
 * "allowFromSetting" lists, keys command scopes by integer id and global scopes by plugin, and
 * expands each grant into a "plugin:group|name" key carrying the capability's window and web-view
 * patterns. check_call first requires the caller's origin to equal the local origin; own commands
 * then pass without scopes, and for granted keys the first matching entry decides. app_permissions
 * resolves the compiled-in file on first use.
 */
#include "framework/policy/acl.hpp"

#include <stdexcept>

#include "framework/policy/build_settings.hpp"
#include "framework/policy/url.hpp"
#include "framework/policy/url_pattern.hpp"

namespace zelm::policy {
namespace detail {
extern const std::string_view capability_file;
}  // namespace detail

namespace {

using nlohmann::json;

// An empty pattern list matches no label.
bool any_glob(const std::vector<std::string>& patterns, std::string_view label) {
    for (const auto& p : patterns) {
        if (glob_match(p, label)) return true;
    }
    return false;
}

// The origin of what the caller passed: an origin or a page URL.
std::string normalized_origin(std::string_view origin) {
    // Input that does not parse gives an empty string, which never equals the local origin because
    // an empty local origin is refused.
    auto url = parse_url(origin);
    return url ? url->origin() : std::string();
}

[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument("capability file: " + what); }

std::string substitute_settings(std::string text) {
    for (const auto& [name, value] : settings::string_settings) {
        std::string placeholder = "${" + std::string(name) + "}";
        // The search restarts just past the inserted value, so a value that contains its own
        // placeholder is not expanded again without end.
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            text.replace(at, placeholder.size(), value);
            at += value.size();
        }
    }
    // Any "${" left over fails, whether it names no setting or was brought in by a value.
    if (text.find("${") != std::string::npos) fail("unknown setting in " + text);
    return text;
}

std::vector<UrlPattern> patterns(const json& list) {
    std::vector<UrlPattern> out;
    // An absent list yields no patterns; an entry that is present must be an array of {"url":
    // string}.
    if (list.is_null()) return out;
    if (!list.is_array()) fail("a pattern list must be an array");
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string()) fail("a pattern must be {\"url\": ...}");
        std::string text = substitute_settings(entry["url"].get<std::string>());
        auto pattern = UrlPattern::parse(text);
        if (!pattern) fail("unsupported URL pattern " + text);
        out.push_back(std::move(*pattern));
    }
    return out;
}

UrlScope scope(const json& entry, ListSettings lists) {
    // Patterns from a named list are parsed as they stand, with no "${...}" substitution.
    UrlScope s{patterns(entry.value("allow", json())), patterns(entry.value("deny", json()))};
    if (auto from = entry.find("allowFromSetting"); from != entry.end()) {
        bool found = false;
        // Every list with the matching name adds its patterns.
        for (const auto& [name, values] : lists) {
            if (name != from->get<std::string>()) continue;
            found = true;
            for (auto text : values) {
                auto pattern = UrlPattern::parse(text);
                if (!pattern) fail("unsupported URL pattern in setting " + std::string(name) + ": " + std::string(text));
                s.allow.push_back(std::move(*pattern));
            }
        }
        if (!found) fail("unknown list setting " + from->get<std::string>());
    }
    return s;
}

std::vector<std::string> strings(const json& list) {
    std::vector<std::string> out;
    if (list.is_null()) return out;
    if (!list.is_array()) fail("expected a list of strings");
    for (const auto& s : list) {
        if (!s.is_string()) fail("expected a list of strings");
        out.push_back(s.get<std::string>());
    }
    return out;
}

}  // namespace

std::string not_allowed_message(std::string_view key) { return "Command " + std::string(key) + " not allowed by ACL"; }

std::string not_found_message(std::string_view key) { return "Command " + std::string(key) + " not found"; }

std::string_view plugin_of(std::string_view key) {
    constexpr std::string_view prefix = "plugin:";
    // "plugin:http" with no bar yields an empty name.
    if (key.substr(0, prefix.size()) != prefix) return {};
    key.remove_prefix(prefix.size());
    std::size_t bar = key.find('|');
    return bar == std::string_view::npos ? std::string_view() : key.substr(0, bar);
}

CallDecision check_call(const PermissionSet& set, std::string_view key, std::string_view window_label,
                        std::string_view webview_label, std::string_view origin) {
    // Built first, and every path that does not allow the call returns it.
    CallDecision refused;
    refused.error = not_allowed_message(key);
    // The origin gate comes before any lookup, so any other origin is refused even for own
    // commands.
    if (set.local_origin.empty() || normalized_origin(origin) != set.local_origin) return refused;

    auto permits = [&](const std::vector<std::string>& windows, const std::vector<std::string>& webviews) {
        return any_glob(windows, window_label) || any_glob(webviews, webview_label);
    };

    // Own commands are checked before grants. A match that fails the window test is refused
    // outright, without falling back to grants.
    for (const auto& own : set.own_commands) {
        if (own == key) {
            if (!permits(set.windows, set.webviews)) return refused;
            return CallDecision{true, nullptr, nullptr, {}};
        }
    }

    auto entries = set.grants.find(key);
    if (entries == set.grants.end()) return refused;
    // The first entry whose patterns match wins, and later entries with other scopes are ignored.
    for (const auto& entry : entries->second) {
        if (!permits(entry.windows, entry.webviews)) continue;
        CallDecision allowed{true, nullptr, nullptr, {}};
        if (entry.scope) {
            // resolve_permissions only accepts scope ids present in command_scopes, so this lookup
            // finds them.
            auto s = set.command_scopes.find(*entry.scope);
            if (s != set.command_scopes.end()) allowed.command_scope = &s->second;
        }
        // The plugin's global scope is attached by key, whatever the entry.
        if (auto g = set.global_scopes.find(plugin_of(key)); g != set.global_scopes.end()) {
            allowed.global_scope = &g->second;
        }
        return allowed;
    }
    return refused;
}

PermissionSet resolve_permissions(std::string_view capability_json) {
    return resolve_permissions(capability_json, settings::list_settings);
}

PermissionSet resolve_permissions(std::string_view capability_json, ListSettings lists) {
    // Malformed text parses to a discarded value, which fails the object test below.
    json file = json::parse(capability_json, nullptr, false);
    if (!file.is_object()) fail("not a JSON object");

    PermissionSet set;
    // "local" must be present and true.
    if (!file.value("local", false)) fail("only local capabilities are supported");
    set.local_origin = normalized_origin(settings::app_origin);
    if (set.local_origin.empty()) fail("the app origin setting is not an origin");
    set.windows = strings(file.value("windows", json()));
    set.webviews = strings(file.value("webviews", json()));
    set.own_commands = strings(file.value("ownCommands", json()));

    for (const auto& entry : file.value("commandScopes", json::array())) {
        UrlScope s = scope(entry, lists);
        // Several ids can share one scope; an id listed again in a later entry is overwritten.
        for (const auto& id : entry.value("ids", json::array())) {
            if (!id.is_number_integer()) fail("scope ids are integers");
            set.command_scopes[id.get<int>()] = s;
        }
    }
    const json global_scopes = file.value("globalScopes", json::object());
    for (const auto& [plugin, entry] : global_scopes.items()) {
        set.global_scopes[plugin] = scope(entry, lists);
    }

    const auto& grants = file.value("grants", json::object());
    if (!grants.is_object()) fail("grants must be an object");
    for (const auto& [group, commands] : grants.items()) {
        if (!commands.is_array()) fail("grants of " + group + " must be a list");
        for (const auto& command : commands) {
            // Each entry takes the capability-wide window and web-view patterns, so entries differ
            // only in scope.
            GrantEntry entry{set.windows, set.webviews, std::nullopt};
            std::string name;
            if (command.is_string()) {
                name = command.get<std::string>();
            } else if (command.is_object() && command.contains("command") && command["command"].is_string()) {
                name = command["command"].get<std::string>();
                if (command.contains("scope")) {
                    int id = command["scope"].get<int>();
                    if (!set.command_scopes.contains(id)) fail("unknown scope " + std::to_string(id));
                    entry.scope = id;
                }
            } else {
                fail("a grant is a command name or {\"command\", \"scope\"}");
            }
            // Group "http" and name "fetch" make "plugin:http|fetch"; listing the same command
            // twice adds a second entry.
            set.grants["plugin:" + group + "|" + name].push_back(std::move(entry));
        }
    }
    return set;
}

const PermissionSet& app_permissions() {
    // A function-local static is initialised once, on the first call, and a malformed file throws
    // from that call.
    static const PermissionSet set = resolve_permissions(detail::capability_file);
    return set;
}

}  // namespace zelm::policy
