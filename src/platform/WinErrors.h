// Windows error codes and registry constants that portable code needs, spelled out so that
// nothing outside src/platform/win32 includes <windows.h>. The Win32 backend checks them
// against the SDK with static_asserts.
#pragma once

#include <cstdint>

namespace WinError {
constexpr uint32_t Success = 0;
constexpr uint32_t FileNotFound = 2;
constexpr uint32_t PathNotFound = 3;
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidHandle = 6;
constexpr uint32_t InvalidData = 13;
constexpr uint32_t SharingViolation = 32;
constexpr uint32_t InvalidParameter = 87;
constexpr uint32_t CallNotImplemented = 120;
constexpr uint32_t InvalidName = 123;
constexpr uint32_t DirNotEmpty = 145;
constexpr uint32_t AlreadyExists = 183;
constexpr uint32_t MoreData = 234;
constexpr uint32_t ServiceDoesNotExist = 1060;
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
constexpr uint32_t Delete = 0x00010000;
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

// COM results of the Task Scheduler, as unsigned 32-bit codes.
namespace HResult {
constexpr uint32_t AccessDenied = 0x80070005;        // E_ACCESSDENIED
constexpr uint32_t FileNotFound = 0x80070002;        // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
constexpr uint32_t ClassNotRegistered = 0x80040154;  // REGDB_E_CLASSNOTREG
constexpr uint32_t NotImplemented = 0x80004001;      // E_NOTIMPL
constexpr uint32_t InvalidArgument = 0x80070057;     // E_INVALIDARG
}  // namespace HResult

// Start types of the service control manager.
namespace SvcStart {
constexpr uint32_t Boot = 0;
constexpr uint32_t System = 1;
constexpr uint32_t Auto = 2;
constexpr uint32_t Demand = 3;
constexpr uint32_t Disabled = 4;
}  // namespace SvcStart

namespace ScmAccess {
// SC_MANAGER_CONNECT, SC_MANAGER_ENUMERATE_SERVICE, SC_MANAGER_QUERY_LOCK_STATUS and
// STANDARD_RIGHTS_READ: enough to list services and open one by name.
constexpr uint32_t Manager = 0x20015;
constexpr uint32_t QueryConfig = 0x0001;
constexpr uint32_t ChangeConfig = 0x0002;
constexpr uint32_t QueryStatus = 0x0004;
// What a start-type change opens the service with.
constexpr uint32_t Change = QueryStatus | ChangeConfig | QueryConfig;
}  // namespace ScmAccess
