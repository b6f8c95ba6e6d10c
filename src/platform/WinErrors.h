// Windows error codes and registry constants that portable code needs, spelled out so that
// nothing outside src/platform/win32 includes <windows.h>. The Win32 backend checks them
// against the SDK with static_asserts.
#pragma once

#include <cstdint>

namespace WinError {
constexpr uint32_t Success = 0;
constexpr uint32_t FileNotFound = 2;
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidHandle = 6;
constexpr uint32_t InvalidData = 13;
constexpr uint32_t InvalidParameter = 87;
constexpr uint32_t CallNotImplemented = 120;
constexpr uint32_t MoreData = 234;
constexpr uint32_t DatatypeMismatch = 1629;
}  // namespace WinError

namespace RegAccess {
constexpr uint32_t QueryValue = 0x0001;
constexpr uint32_t SetValue = 0x0002;
constexpr uint32_t CreateSubKey = 0x0004;
constexpr uint32_t EnumerateSubKeys = 0x0008;
constexpr uint32_t Wow64_64Key = 0x0100;
constexpr uint32_t Wow64_32Key = 0x0200;
constexpr uint32_t ViewMask = Wow64_64Key | Wow64_32Key;
constexpr uint32_t StandardRightsRead = 0x00020000;
constexpr uint32_t AllAccess = 0x000F003F;
// What a test for a key's existence asks for: enough to look, nothing to change.
constexpr uint32_t ExistenceTest = StandardRightsRead | QueryValue | EnumerateSubKeys;
}  // namespace RegAccess

namespace RegType {
constexpr uint32_t None = 0;
constexpr uint32_t Sz = 1;
constexpr uint32_t ExpandSz = 2;
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4;
constexpr uint32_t MultiSz = 7;
constexpr uint32_t Qword = 11;
}  // namespace RegType
