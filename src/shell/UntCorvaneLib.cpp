#include "shell/UntCorvaneLib.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "platform/Translation.h"
#include "platform/win32/Win32Platform.h"
#include "shell/model/ProbeTree.h"
#include "threads/Thread.h"
#include "ui/Bitmap.h"
#include "ui/GdiHandles.h"
#include "ui/VirtualStringTree.h"
#include "ui/WinControl.h"

namespace {}  // namespace

void TerminateAndWait(TThread* thread) {
  if (!thread || thread->ExitCode() != ThreadStillActive) return;
  thread->Terminate();
  thread->WaitFor();
}

std::unique_ptr<TBitmap> CaptureControl(TWinControl* panel) {
  if (!panel) return nullptr;
  auto bitmap = std::make_unique<TBitmap>(panel->Width(), panel->Height(), pf32bit);
  const TWindowDc source(panel->Handle(), TWindowDc::WholeWindow);
  if (source.Get()) {
    BitBlt(bitmap->Dc(), 0, 0, panel->Width(), panel->Height(), source.Get(), 0, 0, SRCCOPY);
  }
  return bitmap;
}

int CountChildNodes(TVirtualStringTree* tree, PVirtualNode node, bool checkedOnly) {
  return tree ? CountChildNodes(&tree->Model(), node, checkedOnly) : 0;
}

std::wstring GetFileVersionString(const std::wstring& fileName, bool shortForm) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(fileName.c_str(), 0, size, data.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  const unsigned major = HIWORD(info->dwFileVersionMS);
  const unsigned minor = LOWORD(info->dwFileVersionMS);
  const unsigned release = HIWORD(info->dwFileVersionLS);
  const unsigned build = LOWORD(info->dwFileVersionLS);
  wchar_t text[64];
  std::swprintf(text, 64, L"%u.%u.%u", major, minor, release);
  if (shortForm) return text;
  return text + (L" " + Translation::_(L"build")) + L" " + std::to_wstring(build);
}

bool UntCorvaneLib::IsWindowsVistaOrGreater() { return WindowsMajorVersion() >= 6; }

void ShellOpen(const std::wstring& target) {
  ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOW);
}

std::wstring GetTempDirectory() {
  std::wstring path(MAX_PATH + 1, L'\0');
  DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
  // A longer path than the usual buffer is read whole rather than cut.
  if (length > path.size()) {
    path.assign(length, L'\0');
    length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
  }
  path.resize(std::wcslen(path.c_str()));
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}
