// One owner for every handle kind: the handle type, how it is closed and its empty value.
// Non-copyable, movable; Put() resets first so it can take an out-parameter.
#pragma once

#include <utility>

template <typename T, auto Close, auto Empty = T{}>
class TUniqueHandle {
 public:
  TUniqueHandle() = default;
  explicit TUniqueHandle(T handle) : FHandle(handle) {}
  TUniqueHandle(TUniqueHandle&& other) noexcept : FHandle(other.Release()) {}
  TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  ~TUniqueHandle() { Reset(); }

  T Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != Empty; }
  [[nodiscard]] T Release() { return std::exchange(FHandle, Empty); }
  void Reset(T handle = Empty) {
    if (FHandle != Empty) Close(FHandle);
    FHandle = handle;
  }
  T* Put() {
    Reset();
    return &FHandle;
  }

 private:
  T FHandle = Empty;
};
