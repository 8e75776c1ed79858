#pragma once

#include <memory>

namespace tablewright {

/// A value of `T` kept on the heap, or none: the size of a pointer where the value is rare, and
/// copied with its holder like a member of its own.
template <class T>
class ValueBox {
 public:
  ValueBox() = default;
  ValueBox(const ValueBox& other) : value_(copied(other)) {}
  ValueBox& operator=(const ValueBox& other) {
    if (this != &other) value_ = copied(other);
    return *this;
  }
  ValueBox(ValueBox&&) noexcept = default;
  ValueBox& operator=(ValueBox&&) noexcept = default;
  ~ValueBox() = default;

  /// The value, or a `T` made by default when there is none.
  [[nodiscard]] const T& get() const {
    static const T none{};
    return value_ ? *value_ : none;
  }
  /// The value to change, made by default first when there is none.
  T& change() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }
  /// Whether the two hold equal values, no value being equal to one made by default.
  friend bool operator==(const ValueBox& a, const ValueBox& b) { return a.get() == b.get(); }
  /// Leaves no value.
  void reset() noexcept { value_.reset(); }

 private:
  static std::unique_ptr<T> copied(const ValueBox& other) {
    return other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
  }

  std::unique_ptr<T> value_;
};

}  // namespace tablewright
