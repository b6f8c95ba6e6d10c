#include "Win32CliHost.h"

#include "platform/OsError.h"
#include "platform/TextConvert.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Language.h"

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Writes everything; a short write of a pipe is carried on from where it stopped.
bool WriteAll(HANDLE handle, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

bool WriteConsoleAll(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    const DWORD chunk = text.size() > 0x4000 ? 0x4000 : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// A console shows the text in UTF-16 whatever its code page; files and pipes get the bytes.
// False with the reason when the stream is missing or the text could not be written whole.
bool WriteStream(DWORD which, std::wstring_view text, const void* bytes, size_t size,
                 std::string& error) {
  const char* subject = which == STD_OUTPUT_HANDLE ? "standard output" : "standard error";
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    error = std::string("the process has no ") + subject;
    return false;
  }
  const bool console = IsConsole(handle);
  if (console ? WriteConsoleAll(handle, text) : WriteAll(handle, bytes, size)) return true;
  error = EOSError(subject, console ? "WriteConsoleW" : "WriteFile", GetLastError()).what();
  return false;
}

bool WriteText(DWORD which, std::string_view utf8, std::string& error) {
  return WriteStream(which, FromUtf8(utf8), utf8.data(), utf8.size(), error);
}

}  // namespace

std::optional<bool> TokenIsElevated(HANDLE token, DWORD& error) {
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size)) {
    error = GetLastError();
    return std::nullopt;
  }
  error = ERROR_SUCCESS;
  return elevation.TokenIsElevated != 0;
}

bool TWin32CliHost::IsElevated() {
  TKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) {
    WriteErr(std::string("stillmark-cli: ") +
             EOSError("the process token", "OpenProcessToken", GetLastError()).what() + "\n");
    return false;
  }
  DWORD error = ERROR_SUCCESS;
  const std::optional<bool> elevated = TokenIsElevated(token.Get(), error);
  if (!elevated) {
    WriteErr(std::string("stillmark-cli: ") +
             EOSError("the process token", "GetTokenInformation", error).what() + "\n");
    return false;
  }
  return *elevated;
}

bool TWin32CliHost::WriteOut(std::string_view utf8, std::string& error) {
  return WriteText(STD_OUTPUT_HANDLE, utf8, error);
}

void TWin32CliHost::WriteErr(std::string_view utf8) {
  // Nowhere left to tell of a failure here.
  std::string ignored;
  (void)WriteText(STD_ERROR_HANDLE, utf8, ignored);
}

bool TWin32CliHost::WriteOutDocument(std::wstring_view text, const std::vector<uint8_t>& bytes,
                                     std::string& error) {
  return WriteStream(STD_OUTPUT_HANDLE, text, bytes.data(), bytes.size(), error);
}

// The file is written whole under a name of its own in the same folder and only then renamed
// over the target, so a failure on the way leaves the old file as it was. The temporary name is
// created new (never opened when something is there), so a planted link is not followed.
bool TWin32CliHost::SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                             std::string& error) {
  const std::string subject = "the file " + ToUtf8(path);
  std::wstring temporary;
  TKernelHandle file;
  for (unsigned attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64() + attempt) + L".tmp";
    file.Reset(FileHandleOrNull(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!file) {
    error = EOSError(subject, "CreateFileW", GetLastError()).what();
    return false;
  }
  const auto fail = [&](const char* call) {
    error = EOSError(subject, call, GetLastError()).what();
    file.Reset();
    DeleteFileW(temporary.c_str());
    return false;
  };
  if (!WriteAll(file.Get(), bytes.data(), bytes.size())) return fail("WriteFile");
  if (!FlushFileBuffers(file.Get())) return fail("FlushFileBuffers");
  file.Reset();
  if (!MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail("MoveFileExW");
  }
  return true;
}

bool TWin32CliHost::LoadTranslation(std::string_view language) {
  return ::LoadTranslation(language);
}
