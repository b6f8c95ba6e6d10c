#include "platform/win32/Md5.h"

#include <windows.h>
// bcrypt.h takes its types from windows.h.
#include <bcrypt.h>

#include <array>

#include "platform/win32/UniqueHandle.h"

namespace {

void CloseProvider(BCRYPT_ALG_HANDLE provider) { BCryptCloseAlgorithmProvider(provider, 0); }
void DestroyHash(BCRYPT_HASH_HANDLE hash) { BCryptDestroyHash(hash); }

bool Ok(NTSTATUS status) { return status >= 0; }

}  // namespace

std::optional<std::string> Md5Hex(const void* data, size_t size) {
  if (size > 0xFFFFFFFF) return std::nullopt;
  TUniqueHandle<BCRYPT_ALG_HANDLE, CloseProvider> provider;
  if (!Ok(BCryptOpenAlgorithmProvider(provider.Put(), BCRYPT_MD5_ALGORITHM, nullptr, 0))) {
    return std::nullopt;
  }
  TUniqueHandle<BCRYPT_HASH_HANDLE, DestroyHash> hash;
  if (!Ok(BCryptCreateHash(provider.Get(), hash.Put(), nullptr, 0, nullptr, 0, 0))) {
    return std::nullopt;
  }
  std::array<UCHAR, 16> digest{};
  if (!Ok(BCryptHashData(hash.Get(), static_cast<PUCHAR>(const_cast<void*>(data)), ULONG(size),
                         0)) ||
      !Ok(BCryptFinishHash(hash.Get(), digest.data(), ULONG(digest.size()), 0))) {
    return std::nullopt;
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (UCHAR byte : digest) {
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}
