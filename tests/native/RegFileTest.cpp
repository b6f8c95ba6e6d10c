// The .reg export: a file regedit and `reg import` take, with both views where Windows
// redirects the key, and strings escaped.
#include <gtest/gtest.h>

#include "cli/CliCatalogue.h"
#include "cli/RegFile.h"
#include "platform/memory/MemoryMachine.h"

namespace {

std::unique_ptr<TRegistryPatch> Dword(IRegistry& registry, TRegistryHive hive, const wchar_t* key,
                                      const wchar_t* name, int32_t patched) {
  auto patch = std::make_unique<TRegistryPatchInteger>(registry, hive);
  patch->SetKeyPath(key);
  patch->SetValueName(name);
  patch->SetDefaultValue(1);
  patch->SetPatchedValue(patched);
  return patch;
}

std::unique_ptr<TRegistryPatch> Text(IRegistry& registry, TRegistryHive hive, const wchar_t* key,
                                     const wchar_t* name, const wchar_t* patched) {
  auto patch = std::make_unique<TRegistryPatchString>(registry, hive);
  patch->SetKeyPath(key);
  patch->SetValueName(name);
  patch->SetDefaultValue(L"Allow");
  patch->SetPatchedValue(patched);
  return patch;
}

TEST(RegFile, WritesRedirectedKeysInBothViewsAndEscapesStrings) {
  TMemoryRegistry registry;
  TRegistryPatcher patcher(L"Sample", true);
  patcher.Add(Dword(registry, rhLocalMachine,
                    L"\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection", L"AllowTelemetry",
                    0));
  patcher.Add(Dword(registry, rhLocalMachine, L"\\SOFTWARE\\Microsoft\\SQMClient\\Windows",
                    L"CEIPEnable", -1));
  patcher.Add(
      Dword(registry, rhLocalMachine, L"\\SYSTEM\\CurrentControlSet\\Services\\X", L"Start", 4));
  patcher.Add(Text(registry, rhCurrentUser, L"\\Software\\Odd", L"a\"b\\c", L"C:\\x \"y\""));
  patcher.Add(Text(registry, rhCurrentUser, L"\\Software\\Odd", L"lines", L"a\r\nb"));
  TCliProbe probe;
  probe.Id = "registry/sample";
  probe.Name = L"Sample";
  probe.Registry = &patcher;

  EXPECT_EQ(RegFileText({&probe}),
            L"Windows Registry Editor Version 5.00\r\n"
            L"\r\n"
            L"; Sample (registry/sample)\r\n"
            L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection]\r\n"
            L"\"AllowTelemetry\"=dword:00000000\r\n"
            L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SQMClient\\Windows]\r\n"
            L"\"CEIPEnable\"=dword:ffffffff\r\n"
            L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\SQMClient\\Windows]\r\n"
            L"\"CEIPEnable\"=dword:ffffffff\r\n"
            L"[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\X]\r\n"
            L"\"Start\"=dword:00000004\r\n"
            L"[HKEY_CURRENT_USER\\Software\\Odd]\r\n"
            L"\"a\\\"b\\\\c\"=\"C:\\\\x \\\"y\\\"\"\r\n"
            L"[HKEY_CURRENT_USER\\Software\\Odd]\r\n"
            L"\"lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n");
}

TEST(RegFile, IsUtf16LittleEndianWithAByteOrderMark) {
  std::wstring text = L"A\u00e9\u20ac";
  text += static_cast<wchar_t>(0x1F600 <= WCHAR_MAX ? 0x1F600 : L'?');
  const std::vector<uint8_t> bytes = RegFileBytes(text);
  std::vector<uint8_t> expected = {0xFF, 0xFE, 0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20};
  if constexpr (sizeof(wchar_t) == 4) {
    expected.insert(expected.end(), {0x3D, 0xD8, 0x00, 0xDE});
  } else {
    expected.insert(expected.end(), {0x3F, 0x00});
  }
  EXPECT_EQ(bytes, expected);
}

TEST(RegFile, TheWholeCatalogueWritesEveryValueOnceOrTwice) {
  TMemoryMachine machine;
  const TCliCatalogue catalogue(machine, true);
  std::vector<const TCliProbe*> probes;
  size_t expectedValueLines = 0;
  for (const auto& probe : catalogue.Probes()) {
    if (probe.Kind != TProbeKind::Registry) continue;
    probes.push_back(&probe);
    for (const auto& patch : probe.Registry->Patchs()) {
      expectedValueLines += TMemoryRegistry::PhysicalPath(patch->Hive() == rhLocalMachine
                                                              ? TRegistryRoot::LocalMachine
                                                              : TRegistryRoot::CurrentUser,
                                                          patch->KeyPath(), TRegView::Reg32) ==
                                    TMemoryRegistry::PhysicalPath(patch->Hive() == rhLocalMachine
                                                                      ? TRegistryRoot::LocalMachine
                                                                      : TRegistryRoot::CurrentUser,
                                                                  patch->KeyPath(), TRegView::Reg64)
                                ? 1
                                : 2;
    }
  }
  const std::wstring text = RegFileText(probes);
  size_t valueLines = 0;
  size_t wow = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(L"\r\n", start);
    const std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line[0] == L'"') ++valueLines;
    if (line.find(L"WOW6432Node") != std::wstring::npos) ++wow;
    start = end + 2;
  }
  EXPECT_EQ(valueLines, expectedValueLines);
  EXPECT_EQ(valueLines, 108 + wow);
  EXPECT_GT(wow, 0u);
  EXPECT_NE(text.find(L"\"value\"=\"Deny\""), std::wstring::npos);
}

}  // namespace
