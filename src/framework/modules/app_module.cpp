#include "core_modules.hpp"

namespace zelm::modules {

CommandTable app_module() {
    CommandTable t;
    t["name"] = Command::sync([](Invocation& call) -> Result<Json> { return Json(call.app->context().product_name); });
    t["version"] = Command::sync([](Invocation& call) -> Result<Json> { return Json(call.app->context().version); });
    t["identifier"] =
        Command::sync([](Invocation& call) -> Result<Json> { return Json(call.app->context().identifier); });
    t["framework_version"] = Command::sync([](Invocation&) -> Result<Json> { return Json(kFrameworkVersion); });
    // The program runs from its build or an install whose package kind it
    // cannot know.
    t["bundle_type"] = Command::sync([](Invocation&) -> Result<Json> { return Json(nullptr); });
    // App-level listeners exist for the back button of mobile systems; a
    // desktop accepts them and never calls them.
    t["register_listener"] = Command::sync([](Invocation&) -> Result<Json> { return Json(nullptr); });
    t["remove_listener"] = Command::sync([](Invocation&) -> Result<Json> { return Json(nullptr); });
    return t;
}

CommandTable resources_module(std::shared_ptr<ResourceTable> resources) {
    CommandTable t;
    t["close"] = Command::sync([resources](Invocation& call) -> Result<Json> {
        auto it = call.args.find("rid");
        if (it == call.args.end() || !it->is_number_integer()) return invalid_args(call, "rid must be a resource id");
        if (!resources->close(it->get<std::uint64_t>())) {
            return make_error("the resource id " + std::to_string(it->get<std::uint64_t>()) + " is invalid");
        }
        return Json(nullptr);
    });
    return t;
}

}  // namespace zelm::modules
