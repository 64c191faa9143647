// Result<T> holds either a value or one error text; Status is a Result without a value.
// Every command and every step below a command reports failure this way: nothing is thrown
// across module boundaries, and the error text is what finally reaches the user. A failed
// result of any type converts to a result of another, so a step passes its failure up as it
// is: `if (!read.ok()) return read;`.
#pragma once

#include <string>
#include <type_traits>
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

  // Takes over the failure of a result of another type, which must not hold a value.
  template <class U>
  requires(!std::is_same_v<U, T>) Result(Result<U>&& failed)  // NOLINT: implicit by design
      : state_(std::get<1>(std::move(failed.state_))) {}

  bool ok() const { return state_.index() == 0; }
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const std::string& error() const { return std::get<1>(state_).text; }

 private:
  template <class>
  friend class Result;

  std::variant<T, Error> state_;
};

struct Ok {};

using Status = Result<Ok>;

inline Status ok_status() { return Ok{}; }
inline Error fail(std::string text) { return Error{std::move(text)}; }

}  // namespace vellacor
