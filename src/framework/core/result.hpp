/*
 * Returns either a value or an Error as a plain value instead of throwing. Result<T> keeps both in
 * one std::variant whose index is the outcome, while Result<void> stores only an Error and a
 * failed flag. Callers test ok() or the bool conversion first: value() on a failure, or error() on
 * a success, calls std::get on the wrong alternative, which throws std::bad_variant_access.
 */
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zelm {

// A failure that travels back to the caller as a value; its text is what the
// page or the log sees.
struct Error {
    std::string message;

    Error() = default;
    explicit Error(std::string text) : message(std::move(text)) {}
};

template <typename T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function returning Result<T> can return a T or a
    // make_error(...) directly.
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(state_); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    Error error_;
    bool failed_ = false;
};

inline Error make_error(std::string text) { return Error(std::move(text)); }

}  // namespace zelm
