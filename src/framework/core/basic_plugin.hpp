#pragma once

#include <string>

#include "plugin.hpp"

namespace zelm {

// A plugin that is a name, its settings and optionally a page script; the
// base of plugins whose commands come from a subclass or not at all.
class BasicPlugin : public Plugin {
public:
    BasicPlugin(std::string name, Json settings = Json::object(), std::string page_script = {})
        : name_(std::move(name)), settings_(std::move(settings)), page_script_(std::move(page_script)) {}

    std::string_view name() const override { return name_; }
    Json settings() const override { return settings_; }
    std::string page_script() const override { return page_script_; }

protected:
    std::string name_;
    Json settings_;
    std::string page_script_;
};

}  // namespace zelm
