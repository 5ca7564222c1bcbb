#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "result.hpp"

namespace zelm {

// Runs `work` on a new thread with the given name and stack size and waits
// for it. Fails only when the system refuses the thread:
// "unable to create thread with <N>MiB stack: <system error>".
Result<void> run_on_joined_thread(const std::string& name, std::size_t stack_bytes, std::function<void()> work);

template <typename T>
Result<T> compute_on_joined_thread(const std::string& name, std::size_t stack_bytes, std::function<T()> work) {
    std::optional<T> out;
    auto ran = run_on_joined_thread(name, stack_bytes, [&] { out.emplace(work()); });
    if (!ran) return ran.error();
    return std::move(*out);
}

}  // namespace zelm
