#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "framework/core/result.hpp"

namespace zelm::modules {

// An object a page holds by resource id (an image, a menu, a tray icon).
class Resource {
public:
    virtual ~Resource() = default;
};

// The resource ids of the core modules; `resources|close` drops any of them.
class ResourceTable {
public:
    std::uint64_t add(std::shared_ptr<Resource> resource);
    bool close(std::uint64_t rid);

    template <typename T>
    Result<std::shared_ptr<T>> get(std::uint64_t rid) const {
        std::lock_guard lock(mutex_);
        auto it = items_.find(rid);
        auto typed = it == items_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
        if (!typed) return make_error("the resource id " + std::to_string(rid) + " is invalid");
        return typed;
    }

    // The id under which `resource` is held, 0 when it is not.
    std::uint64_t id_of(const Resource* resource) const;

private:
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<Resource>> items_;
    std::uint64_t next_ = 1;
};

}  // namespace zelm::modules
