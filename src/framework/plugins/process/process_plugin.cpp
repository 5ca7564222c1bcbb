/*
 * Gives pages two commands, exit and restart, that pass straight through to the app handle.
 */
#include "process_plugin.hpp"

#include <cstdint>
#include <limits>

#include "framework/core/basic_plugin.hpp"

namespace zelm::process {
namespace {

class ProcessPlugin final : public BasicPlugin {
public:
    ProcessPlugin() : BasicPlugin("process") {}

    CommandTable commands() override {
        CommandTable table;
        table["exit"] = Command::sync([](Invocation& call) -> Result<Json> {
            // A missing "code" means exit with 0.
            const auto code = call.args.value("code", Json(0));
            // Reads the code as a 64-bit value first, so 2147483648 is refused before it could be
            // narrowed to 32 bits. Non-integers such as 1.5 or "1" are refused as well.
            if (!code.is_number_integer() || code.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                code.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                return invalid_args(call, "code must be a 32-bit integer");
            }
            // Answers null once the exit has been asked for.
            call.app->exit(code.get<std::int32_t>());
            return Json(nullptr);
        });
        table["restart"] = Command::sync([](Invocation& call) -> Result<Json> {
            // Takes no arguments; whatever is sent is ignored.
            call.app->restart();
            return Json(nullptr);
        });
        return table;
    }
};

}  // namespace

PluginPtr make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace zelm::process
