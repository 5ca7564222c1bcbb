#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image_module.hpp"
#include "resource_table.hpp"

namespace zelm::modules {

// A menu or one of its entries, as pages build them. Kinds: "Menu",
// "Submenu", "MenuItem", "Predefined", "Check", "Icon".
class MenuEntry final : public Resource {
public:
    std::string kind;
    std::string id;
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> accelerator;
    std::shared_ptr<ImageResource> icon;
    std::vector<std::shared_ptr<MenuEntry>> items;  // of a Menu or Submenu

    bool has_items() const { return kind == "Menu" || kind == "Submenu"; }
};

}  // namespace zelm::modules
