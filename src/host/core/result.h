// The outcome of an operation that can fail on bad input: a value, or the text of the error.
// Failures are built from `Failure{"what went wrong"}`, which converts to a Result of any type.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace host {

// The text of an error, on its way into a failed Result.
struct Failure {
    std::string error;
};

template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.error)) {}

    bool ok() const { return value_.has_value(); }
    // Reading the value of a failed Result is a programming error.
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T& value() & {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    // Empty when ok().
    const std::string& error() const { return error_; }

  private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.error)) {}

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = true;
    std::string error_;
};

}  // namespace host
