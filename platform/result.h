// The result of an operation that may fail: a value or the Failure that
// stopped it, without exceptions. Status is the result of an operation
// that gives nothing back but success.
//
// A result is looked at before it is used: ok() (or the bool conversion)
// first, then the side it holds. In builds with assertions (Debug, and so
// the sanitizer builds) reading either side before ok(), or the side the
// result does not hold, stops the program at the faulty read.
#pragma once

#include <cassert>
#include <optional>
#include <utility>

#include "platform/failure.h"

namespace tesvarov::platform {

// Whether a result has been asked ok() yet; nothing at all without
// assertions.
class ResultCheck {
 public:
#ifdef NDEBUG
  void Checked() const {}
  void Require(bool /*rightSide*/) const {}
#else
  ResultCheck() = default;
  // A copy or a move is a new result: it is checked again before use.
  ResultCheck(const ResultCheck& /*other*/) {}
  ResultCheck& operator=(const ResultCheck& /*other*/) {
    checked_ = false;
    return *this;
  }
  ~ResultCheck() = default;
  void Checked() const { checked_ = true; }
  void Require(bool rightSide) const {
    assert(checked_ && "a result read before ok() was asked");
    assert(rightSide && "a result read on the side it does not hold");
    static_cast<void>(rightSide);
  }

 private:
  mutable bool checked_ = false;
#endif
};

// E is what a failure carries: a Failure, or a caller's richer record of one.
template <typename T, typename E = Failure>
class [[nodiscard]] Result {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): a value or a failure converts, as in `return
  // value;`
  Result(T value) : value_(std::move(value)) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  Result(E failure) : failure_(std::move(failure)) {}

  bool ok() const {
    check_.Checked();
    return value_.has_value();
  }
  explicit operator bool() const { return ok(); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& value() & {
    check_.Require(value_.has_value());
    return *value_;
  }
  const T& value() const& {
    check_.Require(value_.has_value());
    return *value_;
  }
  T&& value() && {
    check_.Require(value_.has_value());
    return std::move(*value_);
  }

  // Only when !ok().
  const E& failure() const {
    check_.Require(!value_.has_value());
    return failure_;
  }

 private:
  std::optional<T> value_;
  E failure_{};
  ResultCheck check_;
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  // NOLINTNEXTLINE(google-explicit-constructor)
  Status(Failure failure) : failure_(failure) {}
  static Status Ok() { return {}; }

  bool ok() const {
    check_.Checked();
    return !failure_.has_value();
  }
  explicit operator bool() const { return ok(); }

  // Only when !ok().
  const Failure& failure() const {
    check_.Require(failure_.has_value());
    return failure_ ? *failure_ : kNoFailure;
  }

 private:
  // What a release build gives for a failure read on a success.
  static constexpr Failure kNoFailure{FailureKind::kInvalidArgument, 0, 0};

  std::optional<Failure> failure_;
  ResultCheck check_;
};

}  // namespace tesvarov::platform
