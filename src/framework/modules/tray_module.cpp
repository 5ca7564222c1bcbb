/*
 * Implements the tray commands. Each tray icon's settings are kept as a TrayRecord in the shared
 * resource table and looked up by resource id. A TrayState shared by every handler maps each
 * page-visible id string to the resource id created with it, so get_by_id and remove_by_id can
 * find a record. new and remove_by_id keep that map in step with the table, while resources|close
 * removes only the table entry. Icons are decoded through image_from_json with the native desktop,
 * and menus are given as [rid, kind] pairs naming existing MenuEntry resources.
 */
#include <map>

#include "core_modules.hpp"
#include "image_module.hpp"
#include "menu_module.hpp"
#include "module_args.hpp"

namespace zelm::modules {

namespace {

// A tray icon a page made: its settings, kept for the life of its resource.
class TrayRecord final : public Resource {
public:
    std::string id;
    std::shared_ptr<ImageResource> icon;
    std::shared_ptr<MenuEntry> menu;
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
    std::optional<std::string> temp_dir;
    bool visible = true;
    bool icon_as_template = false;
    bool show_menu_on_left_click = true;
};

struct TrayState {
    std::shared_ptr<ResourceTable> resources;
    NativeDesktop* desktop = nullptr;
    std::map<std::string, std::uint64_t> by_id;
    // Numbers generated ids such as "tray-1" and "tray-2", and advances only when the caller
    // supplies no string id.
    std::uint64_t next_id = 1;
};

// An absent argument reads as null here, so leaving it out clears the field just as passing null
// does.
Result<std::optional<std::string>> optional_text(const Invocation& call, const char* name) {
    auto value = call.args.value(name, Json());
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return invalid_args(call, std::string(name) + " must be a string or null");
    return std::optional<std::string>(value.get<std::string>());
}

// Null means no menu; otherwise only the rid is used and the kind string is not checked, and
// get<MenuEntry> fails for a missing rid or one that holds another type.
Result<std::shared_ptr<MenuEntry>> menu_of(const Json& value, ResourceTable& resources) {
    if (value.is_null()) return std::shared_ptr<MenuEntry>();
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer()) {
        return make_error("menu must be [rid, kind]");
    }
    return resources.get<MenuEntry>(value[0].get<std::uint64_t>());
}

}  // namespace

CommandTable tray_module(std::shared_ptr<ResourceTable> resources, NativeDesktop* desktop) {
    auto state = std::make_shared<TrayState>();
    state->resources = std::move(resources);
    state->desktop = desktop;
    CommandTable t;

    t["new"] = Command::sync([state](Invocation& call) -> Result<Json> {
        const Json options = call.args.value("options", Json::object());
        auto tray = std::make_shared<TrayRecord>();
        tray->id = options.value("id", Json()).is_string() ? options["id"].get<std::string>()
                                                          : "tray-" + std::to_string(state->next_id++);
        // A duplicate is refused for as long as the id stays in by_id, which lasts until
        // remove_by_id; the test's second "extra" fails this way.
        if (state->by_id.count(tray->id)) return make_error("a tray icon with id " + tray->id + " already exists");
        // Only a non-null icon is decoded, and a decoding failure is reported as an argument error
        // carrying the decoder's message.
        if (options.value("icon", Json()) != nullptr) {
            auto icon = image_from_json(options["icon"], *state->resources, state->desktop);
            if (!icon) return invalid_args(call, icon.error().message);
            tray->icon = *icon;
        }
        auto menu = menu_of(options.value("menu", Json()), *state->resources);
        // Every check runs before add, so a failed call leaves nothing in the table or in by_id.
        if (!menu) return invalid_args(call, menu.error().message);
        tray->menu = *menu;
        if (options.value("tooltip", Json()).is_string()) tray->tooltip = options["tooltip"].get<std::string>();
        if (options.value("title", Json()).is_string()) tray->title = options["title"].get<std::string>();
        // Flags of the wrong type are ignored and keep their defaults, whereas the set_ commands
        // reject them.
        if (options.value("iconAsTemplate", Json()).is_boolean()) tray->icon_as_template = options["iconAsTemplate"];
        if (options.value("showMenuOnLeftClick", Json()).is_boolean()) {
            tray->show_menu_on_left_click = options["showMenuOnLeftClick"];
        }
        // The record is added only once it is complete; the answer [rid, id] gives the page both
        // handles.
        const auto rid = state->resources->add(tray);
        state->by_id[tray->id] = rid;
        return Json::array({rid, tray->id});
    });
    t["get_by_id"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto id = string_arg(call, "id");
        if (!id) return id.error();
        auto it = state->by_id.find(*id);
        // An id whose record was closed through resources|close still sits in by_id, so the table
        // is checked too and null is returned in that case.
        if (it == state->by_id.end() || !state->resources->get<TrayRecord>(it->second)) return Json(nullptr);
        return Json(it->second);
    });
    t["remove_by_id"] = Command::sync([state](Invocation& call) -> Result<Json> {
        auto id = string_arg(call, "id");
        if (!id) return id.error();
        if (auto it = state->by_id.find(*id); it != state->by_id.end()) {
            // The result of close is ignored, so removing an id whose record is already closed
            // still clears its by_id entry; an unknown id is not an error.
            state->resources->close(it->second);
            state->by_id.erase(it);
        }
        return Json(nullptr);
    });

    // Wraps a body that takes the record, so every setter shares the rid lookup: a missing or
    // wrong-type rid fails before the body runs, and a successful body answers null.
    auto setter = [state](auto body) {
        return Command::sync([state, body](Invocation& call) -> Result<Json> {
            auto rid = rid_arg(call);
            if (!rid) return rid.error();
            auto tray = state->resources->get<TrayRecord>(*rid);
            if (!tray) return tray.error();
            if (auto done = body(call, **tray); !done) return done.error();
            return Json(nullptr);
        });
    };
    // Null clears the icon; any other value must decode, and if it does not, the old icon stays.
    t["set_icon"] = setter([state](Invocation& call, TrayRecord& tray) -> Result<void> {
        const Json icon = call.args.value("icon", Json());
        if (icon.is_null()) {
            tray.icon = nullptr;
            return {};
        }
        auto image = image_from_json(icon, *state->resources, state->desktop);
        if (!image) return invalid_args(call, image.error().message);
        tray.icon = *image;
        return {};
    });
    t["set_menu"] = setter([state](Invocation& call, TrayRecord& tray) -> Result<void> {
        auto menu = menu_of(call.args.value("menu", Json()), *state->resources);
        if (!menu) return invalid_args(call, menu.error().message);
        tray.menu = *menu;
        return {};
    });
    // Builds setters for optional strings through a pointer to member; because optional_text
    // accepts null or absence, either one clears the field, as the test's null tooltip shows.
    auto text_setter = [setter](const char* name, std::optional<std::string> TrayRecord::*field) {
        return setter([name, field](Invocation& call, TrayRecord& tray) -> Result<void> {
            auto text = optional_text(call, name);
            if (!text) return text.error();
            tray.*field = *text;
            return {};
        });
    };
    t["set_tooltip"] = text_setter("tooltip", &TrayRecord::tooltip);
    t["set_title"] = text_setter("title", &TrayRecord::title);
    t["set_temp_dir_path"] = text_setter("path", &TrayRecord::temp_dir);
    // Boolean setters are strict, so "yes" is refused; their argument names differ from the field
    // names, for example onLeft sets show_menu_on_left_click.
    auto flag_setter = [setter](const char* name, bool TrayRecord::*field) {
        return setter([name, field](Invocation& call, TrayRecord& tray) -> Result<void> {
            auto value = call.args.value(name, Json());
            if (!value.is_boolean()) return invalid_args(call, std::string(name) + " must be a boolean");
            tray.*field = value.get<bool>();
            return {};
        });
    };
    t["set_visible"] = flag_setter("visible", &TrayRecord::visible);
    t["set_icon_as_template"] = flag_setter("asTemplate", &TrayRecord::icon_as_template);
    t["set_show_menu_on_left_click"] = flag_setter("onLeft", &TrayRecord::show_menu_on_left_click);
    return t;
}

}  // namespace zelm::modules
