// Result<T> holds either a value or one error text; Status is a Result without a value.
// Every command and every step below a command reports failure this way: nothing is thrown
// across module boundaries, and the error text is what finally reaches the user.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vellacor {

struct Error {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const std::string& error() const { return std::get<1>(state_).text; }

 private:
  std::variant<T, Error> state_;
};

struct Ok {};

using Status = Result<Ok>;

inline Status ok_status() { return Ok{}; }
inline Error fail(std::string text) { return Error{std::move(text)}; }

}  // namespace vellacor
