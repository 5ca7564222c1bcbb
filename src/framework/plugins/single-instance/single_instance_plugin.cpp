#include "single_instance_plugin.hpp"

#include "framework/core/basic_plugin.hpp"

namespace zelm::single_instance {
namespace {

class SingleInstancePlugin final : public BasicPlugin {
public:
    explicit SingleInstancePlugin(SecondInstanceHandler handler)
        : BasicPlugin("single-instance"), handler_(std::move(handler)) {}

private:
    SecondInstanceHandler handler_;
};

}  // namespace

PluginPtr make_single_instance_plugin(SecondInstanceHandler on_second_instance) {
    return std::make_unique<SingleInstancePlugin>(std::move(on_second_instance));
}

}  // namespace zelm::single_instance
