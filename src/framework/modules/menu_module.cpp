/*
 * Keeps menus as trees of MenuEntry objects in the shared ResourceTable and serves the menu
 * commands. One MenuState, captured by every command closure, holds the table and the desktop, and
 * records which menu was set for the app and for each window. Items given as options are built
 * recursively through build and items and added to the table. Items given as [rid, kind] reuse an
 * existing entry, so one entry can sit in several menus and a change to it shows in all of them.
 * The set_as_* commands only record the choice.
 */
#include "menu_module.hpp"

#include <algorithm>
#include <atomic>

#include "core_modules.hpp"
#include "module_args.hpp"

namespace zelm::modules {

namespace {

// The kinds build accepts; any other kind is refused. Whether a kind holds items is decided by
// MenuEntry::has_items.
const std::vector<std::string> kKinds = {"Menu", "Submenu", "MenuItem", "Predefined", "Check", "Icon"};

// One atomic counter for the process, so generated ids run "menu-1", "menu-2" and never repeat.
// They are made only when the options carry no string id; ids given by the caller are not checked
// for duplicates.
std::string next_id() {
    static std::atomic<std::uint64_t> counter{1};
    return "menu-" + std::to_string(counter++);
}

struct MenuState {
    std::shared_ptr<ResourceTable> resources;
    NativeDesktop* desktop = nullptr;
    std::shared_ptr<MenuEntry> app_menu;
    // Keyed by window label, one menu per label; each set replaces the one before.
    std::map<std::string, std::shared_ptr<MenuEntry>> window_menus;

    // A null entry answers null, which callers pass on as "no previous menu" or "not found".
    Json ref(const std::shared_ptr<MenuEntry>& entry) const {
        if (!entry) return nullptr;
        return Json::array({resources->id_of(entry.get()), entry->kind});
    }

    Result<std::shared_ptr<MenuEntry>> entry(const Invocation& call) const {
        auto rid = rid_arg(call);
        if (!rid) return rid.error();
        return resources->get<MenuEntry>(*rid);
    }

    // Refuses entries whose kind holds no items, such as adding items to a MenuItem. Lookup errors
    // pass through unchanged.
    Result<std::shared_ptr<MenuEntry>> container(const Invocation& call) const {
        auto found = entry(call);
        if (found && !(*found)->has_items()) return make_error("a " + (*found)->kind + " holds no items");
        return found;
    }

    Result<std::shared_ptr<MenuEntry>> build(const std::string& kind, const Json& options);

    // An item argument: [rid, kind], or the options of a new entry.
    Result<std::shared_ptr<MenuEntry>> item(const Json& value) {
        // Only the first element is used for the lookup; the kind in the second is not compared
        // with the entry's kind.
        if (value.is_array() && value.size() == 2 && value[0].is_number_integer()) {
            return resources->get<MenuEntry>(value[0].get<std::uint64_t>());
        }
        if (!value.is_object()) return make_error("an item must be [rid, kind] or item options");
        // The keys are tested in this order, so {"items": [], "checked": true} becomes a Submenu
        // and {"text": "Quit"} a MenuItem.
        const std::string kind = value.contains("items")     ? "Submenu"
                                 : value.contains("checked") ? "Check"
                                 : value.contains("item")    ? "Predefined"
                                 : value.contains("icon")    ? "Icon"
                                                             : "MenuItem";
        auto built = build(kind, value);
        // Each new entry is added to the table as soon as it is built, so nested children get ids
        // too.
        if (built) resources->add(*built);
        return built;
    }

    Result<std::vector<std::shared_ptr<MenuEntry>>> items(const Json& list) {
        if (!list.is_array()) return make_error("items must be a list");
        std::vector<std::shared_ptr<MenuEntry>> out;
        for (const auto& value : list) {
            auto one = item(value);
            // Stops at the first bad element and answers its error.
            if (!one) return one.error();
            out.push_back(std::move(*one));
        }
        return out;
    }
};

Result<std::shared_ptr<MenuEntry>> MenuState::build(const std::string& kind, const Json& options) {
    if (std::find(kKinds.begin(), kKinds.end(), kind) == kKinds.end()) return make_error("unknown menu kind " + kind);
    auto entry = std::make_shared<MenuEntry>();
    entry->kind = kind;
    // Options that are not an object are read as empty, giving an entry with defaults and a
    // generated id.
    const Json o = options.is_object() ? options : Json::object();
    entry->id = o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : next_id();
    if (o.contains("text") && o["text"].is_string()) entry->text = o["text"];
    if (o.contains("enabled") && o["enabled"].is_boolean()) entry->enabled = o["enabled"];
    if (o.contains("checked") && o["checked"].is_boolean()) entry->checked = o["checked"];
    if (o.contains("accelerator") && o["accelerator"].is_string()) entry->accelerator = o["accelerator"];
    // A Predefined entry without text takes it from "item": a string as it is, anything else as
    // its JSON text, so {"About": null} gives the text {"About":null}.
    if (kind == "Predefined" && entry->text.empty() && o.contains("item")) {
        const Json& predefined = o["item"];
        entry->text = predefined.is_string() ? predefined.get<std::string>() : predefined.dump();
    }
    // Children are read only for kinds that hold items; an "items" key on other kinds is ignored.
    if (entry->has_items() && o.contains("items")) {
        auto children = items(o["items"]);
        if (!children) return children.error();
        entry->items = std::move(*children);
    }
    return entry;
}

// Depth first, in item order, with children searched before later siblings. In [A with child B (id
// x), C (id x)], B is found.
std::shared_ptr<MenuEntry> find_by_id(const MenuEntry& menu, const std::string& id) {
    for (const auto& item : menu.items) {
        if (item->id == id) return item;
        if (item->has_items()) {
            if (auto nested = find_by_id(*item, id)) return nested;
        }
    }
    return nullptr;
}

}  // namespace

CommandTable menu_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop) {
    auto state = std::make_shared<MenuState>();
    state->resources = std::move(resources);
    state->desktop = desktop;
    CommandTable t;

    // Answers [rid, id], unlike ref, which answers [rid, kind].
    auto created = [state](Result<std::shared_ptr<MenuEntry>> entry) -> Result<Json> {
        if (!entry) return entry.error();
        const auto rid = state->resources->add(*entry);
        return Json::array({rid, (*entry)->id});
    };
    t["new"] = Command::sync([state, created](Invocation& call) -> Result<Json> {
        auto kind = string_arg(call, "kind");
        if (!kind) return kind.error();
        return created(state->build(*kind, call.args.value("options", Json::object())));
    });
    t["create_default"] = Command::sync([state, created](Invocation&) -> Result<Json> {
        return created(state->build("Menu", Json::object()));
    });

    // All items are built or looked up before any insertion, so a bad item leaves the menu's list
    // unchanged.
    auto add_items = [state](Invocation& call, bool front, std::optional<std::size_t> at) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        auto added = state->items(call.args.value("items", Json::array()));
        if (!added) return invalid_args(call, added.error().message);
        auto& items = (*menu)->items;
        // An explicit position is clamped to the end: inserting at 10 into 3 items inserts at 3.
        // Otherwise front means 0 and back means the current size.
        const std::size_t position = at ? std::min(*at, items.size()) : front ? 0 : items.size();
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), added->begin(), added->end());
        return Json(nullptr);
    };
    t["append"] = Command::sync([add_items](Invocation& call) { return add_items(call, false, std::nullopt); });
    t["prepend"] = Command::sync([add_items](Invocation& call) { return add_items(call, true, std::nullopt); });
    t["insert"] = Command::sync([add_items](Invocation& call) -> Result<Json> {
        auto position = call.args.value("position", Json());
        // is_number_unsigned refuses negatives and fractions.
        if (!position.is_number_unsigned()) return invalid_args(call, "position must be a number");
        return add_items(call, false, position.get<std::size_t>());
    });
    t["remove"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        auto item = state->item(call.args.value("item", Json()));
        if (!item) return invalid_args(call, item.error().message);
        // Removes every occurrence of that entry from this menu's own list, not from nested menus.
        // An item given as options builds a fresh entry that matches nothing.
        std::erase((*menu)->items, *item);
        return Json(nullptr);
    });
    t["remove_at"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        auto position = call.args.value("position", Json());
        if (!position.is_number_unsigned()) return invalid_args(call, "position must be a number");
        auto& items = (*menu)->items;
        const auto at = position.get<std::size_t>();
        // An out-of-range position answers null instead of an error.
        if (at >= items.size()) return Json(nullptr);
        auto removed = items[at];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
        return state->ref(removed);
    });
    t["items"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        Json out = Json::array();
        for (const auto& item : (*menu)->items) out.push_back(state->ref(item));
        return out;
    });
    t["get"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        auto id = string_arg(call, "id");
        if (!id) return id.error();
        // An id that is not found answers null through ref.
        return state->ref(find_by_id(**menu, *id));
    });
    // Context menus are drawn by the web UI itself; the host shows none.
    t["popup"] = Command::sync([](Invocation&) -> Result<Json> {
        return make_error("native context menus are not available on this platform");
    });
    t["set_as_app_menu"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        // The first call answers null, since no app menu is set yet.
        Json previous = state->ref(state->app_menu);
        state->app_menu = *menu;
        return previous;
    });
    t["set_as_window_menu"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto menu = state->container(call);
        if (!menu) return menu.error();
        // A string "window" argument names the target; otherwise the menu goes to the calling
        // window.
        const std::string window = call.args.value("window", Json()).is_string() ? call.args["window"].get<std::string>()
                                                                                : call.window_label;
        // operator[] creates an empty slot for a new label, so the previous menu answered is null.
        auto& slot = state->window_menus[window];
        Json previous = state->ref(slot);
        slot = *menu;
        return previous;
    });
    // Application-wide Help and Window menus exist on another desktop system only.
    auto other_system_only = Command::sync([state](Invocation& call) -> Result<Json> {
        // The rid is still checked, so an unknown id is an error; a valid one answers null and
        // changes nothing.
        auto menu = state->entry(call);
        if (!menu) return menu.error();
        return Json(nullptr);
    });
    t["set_as_help_menu_for_nsapp"] = other_system_only;
    t["set_as_windows_menu_for_nsapp"] = other_system_only;

    // Wraps a body so that each property command first looks up its entry by rid. The body gets
    // the entry by reference, so a change shows in every menu that holds it.
    auto property = [state](auto body) {
        return Command::sync([state, body](Invocation& call) -> Result<Json> {
            auto entry = state->entry(call);
            if (!entry) return entry.error();
            return body(call, **entry);
        });
    };
    t["text"] = property([](Invocation&, MenuEntry& e) -> Result<Json> { return Json(e.text); });
    t["set_text"] = property([](Invocation& call, MenuEntry& e) -> Result<Json> {
        auto text = string_arg(call, "text");
        if (!text) return text.error();
        e.text = *text;
        return Json(nullptr);
    });
    t["is_enabled"] = property([](Invocation&, MenuEntry& e) -> Result<Json> { return Json(e.enabled); });
    t["set_enabled"] = property([](Invocation& call, MenuEntry& e) -> Result<Json> {
        auto enabled = call.args.value("enabled", Json());
        if (!enabled.is_boolean()) return invalid_args(call, "enabled must be a boolean");
        e.enabled = enabled.get<bool>();
        return Json(nullptr);
    });
    t["is_checked"] = property([](Invocation& call, MenuEntry& e) -> Result<Json> {
        // Only a Check item answers its checked state; other kinds are an invalid argument.
        if (e.kind != "Check") return invalid_args(call, "only a Check item is checked");
        return Json(e.checked);
    });
    t["set_checked"] = property([](Invocation& call, MenuEntry& e) -> Result<Json> {
        auto checked = call.args.value("checked", Json());
        // Both rules must hold: the entry is a Check item and the value is a boolean.
        if (e.kind != "Check" || !checked.is_boolean()) return invalid_args(call, "checked must be a boolean of a Check item");
        e.checked = checked.get<bool>();
        return Json(nullptr);
    });
    t["set_accelerator"] = property([](Invocation& call, MenuEntry& e) -> Result<Json> {
        auto accelerator = call.args.value("accelerator", Json());
        if (!accelerator.is_null() && !accelerator.is_string()) return invalid_args(call, "accelerator must be a string or null");
        // Null clears the accelerator; a string replaces it.
        e.accelerator = accelerator.is_null() ? std::nullopt : std::optional<std::string>(accelerator.get<std::string>());
        return Json(nullptr);
    });
    t["set_icon"] = property([state](Invocation& call, MenuEntry& e) -> Result<Json> {
        auto icon = call.args.value("icon", Json());
        if (icon.is_null()) {
            e.icon = nullptr;
            return Json(nullptr);
        }
        // A non-null icon may be a resource id, an RGBA object or encoded bytes, and any failure
        // becomes an invalid-argument answer.
        auto image = image_from_json(icon, *state->resources, state->desktop);
        if (!image) return invalid_args(call, image.error().message);
        e.icon = *image;
        return Json(nullptr);
    });
    return t;
}

}  // namespace zelm::modules
