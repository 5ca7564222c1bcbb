/*
 * Serves one OsInfo as a set of constant commands, and injects the same values, except the locale,
 * into pages as a frozen, non-enumerable window.__ZELM_OS__.
 */
#include "os_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::os {
namespace {

class OsPlugin final : public BasicPlugin {
public:
    explicit OsPlugin(OsInfo info)
        : BasicPlugin("os", Json::object(),
                      "Object.defineProperty(window, \"__ZELM_OS__\", { value: Object.freeze(" +
                          os_info_json(info).dump(-1, ' ', true) + "), enumerable: false });"),
          info_(std::move(info)) {}

    CommandTable commands() override {
        CommandTable table;
        // Each command copies its value when the table is built and returns that same JSON on
        // every call.
        const auto constant = [](Json value) {
            return Command::sync([value](Invocation&) -> Result<Json> { return value; });
        };
        // The eol field has no command; it reaches pages only through the injected object.
        table["platform"] = constant(info_.platform);
        table["os_type"] = constant(info_.os_type);
        table["family"] = constant(info_.family);
        table["arch"] = constant(info_.arch);
        table["version"] = constant(info_.version);
        table["exe_extension"] = constant(info_.exe_extension);
        // Answers JSON null when no locale was found.
        table["locale"] = constant(info_.locale ? Json(*info_.locale) : Json(nullptr));
        return table;
    }

private:
    OsInfo info_;
};

}  // namespace

PluginPtr make_os_plugin(OsInfo info) { return std::make_unique<OsPlugin>(std::move(info)); }

}  // namespace zelm::os
