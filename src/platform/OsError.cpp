#include "OsError.h"

#include "WinErrors.h"

namespace {
// ERROR_KEY_DELETED: a key deleted by someone else while it was open.
constexpr uint32_t kKeyDeleted = 1018;
}  // namespace

std::string WinErrorText(uint32_t code) {
  switch (code) {
    case WinError::Success:
      return "The operation completed successfully.";
    case WinError::FileNotFound:
      return "The system cannot find the file specified.";
    case WinError::AccessDenied:
      return "Access is denied.";
    case WinError::InvalidHandle:
      return "The handle is invalid.";
    case WinError::InvalidData:
      return "The data is invalid.";
    case WinError::InvalidParameter:
      return "The parameter is incorrect.";
    case WinError::CallNotImplemented:
      return "This function is not supported on this system.";
    case WinError::MoreData:
      return "More data is available.";
    case kKeyDeleted:
      return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case WinError::DatatypeMismatch:
      return "The data supplied is of the wrong type.";
    default:
      return "error " + std::to_string(code);
  }
}

namespace {
std::string Compose(const std::string& subject, const std::string& call, uint32_t code,
                    const std::string& detail) {
  std::string text = subject + ": " + call + " failed with error " + std::to_string(code);
  // A code without words of its own is not repeated in their place.
  if (!detail.empty() && detail != "error " + std::to_string(code)) text += " (" + detail + ")";
  return text;
}
}  // namespace

EOSError::EOSError(std::string subject, std::string call, uint32_t code)
    : EOSError(std::move(subject), std::move(call), code, WinErrorText(code)) {}

EOSError::EOSError(std::string subject, std::string call, uint32_t code, std::string detail)
    : std::runtime_error(Compose(subject, call, code, detail)),
      FSubject(std::move(subject)),
      FCall(std::move(call)),
      FCode(code) {}
