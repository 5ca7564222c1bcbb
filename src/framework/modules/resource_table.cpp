/*
 * Hands out resource ids from a counter that starts at 1, which lets id_of use 0 for "not held";
 * one mutex guards every method, and id_of scans all entries.
 */
#include "resource_table.hpp"

namespace zelm::modules {

std::uint64_t ResourceTable::add(std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    const std::uint64_t rid = next_++;
    items_.emplace(rid, std::move(resource));
    return rid;
}

bool ResourceTable::close(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    return items_.erase(rid) > 0;
}

std::uint64_t ResourceTable::id_of(const Resource* resource) const {
    std::lock_guard lock(mutex_);
    for (const auto& [rid, item] : items_) {
        if (item.get() == resource) return rid;
    }
    return 0;
}

}  // namespace zelm::modules
