#include "RegFile.h"

#include <cstdio>

#include "platform/TextConvert.h"

namespace {

constexpr std::wstring_view kNewLine = L"\r\n";

std::wstring Hex(uint32_t value, int width) {
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%0*x", width, static_cast<unsigned>(value));
  return buffer;
}

bool HasControlCharacter(std::wstring_view text) {
  for (const wchar_t c : text) {
    if (static_cast<uint32_t>(c) < 0x20) return true;
  }
  return false;
}

// REG_SZ data as hex(1): its UTF-16LE bytes with the terminating NUL. Line breaks and other
// control characters cannot stand inside a quoted .reg string.
std::wstring HexString(std::wstring_view text) {
  const std::vector<uint8_t> bytes = EncodeRegString(text);
  std::wstring out = L"hex(1):";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += L',';
    out += Hex(bytes[i], 2);
  }
  return out;
}

std::wstring ValueLine(const TRegistryPatch& patch) {
  std::wstring line = RegQuoted(patch.ValueName()) + L'=';
  if (const auto* number = dynamic_cast<const TRegistryPatchInteger*>(&patch)) {
    line += L"dword:" + Hex(static_cast<uint32_t>(number->PatchedValue()), 8);
  } else if (const auto* text = dynamic_cast<const TRegistryPatchString*>(&patch)) {
    line += HasControlCharacter(text->PatchedValue()) ? HexString(text->PatchedValue())
                                                      : RegQuoted(text->PatchedValue());
  }
  return line;
}

}  // namespace

std::wstring RegQuoted(std::wstring_view text) {
  std::wstring out = L"\"";
  for (const wchar_t c : text) {
    if (c == L'\\' || c == L'"') out += L'\\';
    out += c;
  }
  return out + L'"';
}

std::wstring RegFileText(const std::vector<const TCliProbe*>& probes, std::wstring_view userRoot) {
  std::wstring text = L"Windows Registry Editor Version 5.00";
  text += kNewLine;
  for (const TCliProbe* probe : probes) {
    if (!probe || !probe->Registry) continue;
    text += kNewLine;
    text += L"; " + probe->Name + L" (" + std::wstring(probe->Id.begin(), probe->Id.end()) + L")";
    text += kNewLine;
    for (const auto& patch : probe->Registry->Patchs()) {
      const std::wstring path = patch->RelativeKeyPath();
      std::vector<std::wstring> keys = {path};
      if (auto redirected = Wow64RedirectedPath(patch->Root(), path)) keys.push_back(*redirected);
      for (const auto& key : keys) {
        const std::wstring root =
            patch->Hive() == rhLocalMachine ? L"HKEY_LOCAL_MACHINE" : std::wstring(userRoot);
        text += L"[" + root + L"\\" + key + L"]";
        text += kNewLine;
        text += ValueLine(*patch);
        text += kNewLine;
      }
    }
  }
  return text;
}

std::vector<uint8_t> RegFileBytes(std::wstring_view text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (const char16_t unit : Utf16Of(CodePointsOf(text))) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}
