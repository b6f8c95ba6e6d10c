// Owners for COM resources: an interface pointer, a BSTR, a VARIANT and the thread's apartment.
// Non-copyable, movable; Put() releases first so each can take an out-parameter.
#pragma once

#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

template <typename T>
class TComPtr {
 public:
  TComPtr() = default;
  // Takes over a reference the caller already holds.
  explicit TComPtr(T* pointer) : FPointer(pointer) {}
  TComPtr(TComPtr&& other) noexcept : FPointer(std::exchange(other.FPointer, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      FPointer = std::exchange(other.FPointer, nullptr);
    }
    return *this;
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  ~TComPtr() { Reset(); }

  T* Get() const { return FPointer; }
  T* operator->() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }
  void Reset() {
    if (FPointer) std::exchange(FPointer, nullptr)->Release();
  }
  T** Put() {
    Reset();
    return &FPointer;
  }
  // For the calls that hand back an interface as void** (CoCreateInstance, QueryInterface).
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

 private:
  T* FPointer = nullptr;
};

class TBstr {
 public:
  TBstr() = default;
  explicit TBstr(std::wstring_view text)
      : FText(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  TBstr(TBstr&& other) noexcept : FText(std::exchange(other.FText, nullptr)) {}
  TBstr& operator=(TBstr&& other) noexcept {
    if (this != &other) {
      Reset();
      FText = std::exchange(other.FText, nullptr);
    }
    return *this;
  }
  TBstr(const TBstr&) = delete;
  TBstr& operator=(const TBstr&) = delete;
  ~TBstr() { Reset(); }

  BSTR Get() const { return FText; }
  // A null BSTR is the empty string.
  std::wstring Text() const { return FText ? std::wstring(FText, SysStringLen(FText)) : L""; }
  void Reset() { SysFreeString(std::exchange(FText, nullptr)); }
  BSTR* Put() {
    Reset();
    return &FText;
  }

 private:
  BSTR FText = nullptr;
};

class TVariant {
 public:
  TVariant() { VariantInit(&FValue); }
  explicit TVariant(long number) : TVariant() {
    FValue.vt = VT_I4;
    FValue.lVal = number;
  }
  explicit TVariant(std::wstring_view text) : TVariant() {
    FValue.vt = VT_BSTR;
    FValue.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
  ~TVariant() { VariantClear(&FValue); }

  // For a call that takes the VARIANT by value and does not keep it.
  const VARIANT& Get() const { return FValue; }
  VARIANT* Put() {
    VariantClear(&FValue);
    return &FValue;
  }

 private:
  VARIANT FValue;
};

// The apartment a thread enters. The program's threads enter a single-threaded one; a process
// that shows no window can take the multi-threaded one, which makes no hidden apartment window.
enum class TComModel : uint8_t { SingleThreaded, MultiThreaded };

// COM on this thread for the owner's lifetime, in a single-threaded apartment unless told
// otherwise. A thread already in another apartment keeps it and is not uninitialised.
class TComApartment {
 public:
  explicit TComApartment(TComModel model = TComModel::SingleThreaded)
      : FResult(CoInitializeEx(nullptr, model == TComModel::MultiThreaded
                                            ? COINIT_MULTITHREADED
                                            : COINIT_APARTMENTTHREADED)) {}
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;
  ~TComApartment() {
    if (SUCCEEDED(FResult)) CoUninitialize();
  }

  // Failed only when COM could not be used at all on this thread.
  HRESULT Result() const { return FResult == RPC_E_CHANGED_MODE ? S_OK : FResult; }

 private:
  HRESULT FResult;
};
