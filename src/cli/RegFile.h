// The .reg file that applies the patched values of registry probes, for fleets that push
// registry files: "Windows Registry Editor Version 5.00", UTF-16LE with a byte order mark, CRLF
// line ends. A key that Windows redirects for 32-bit programs is written twice, once as the
// 64-bit view's path and once as the 32-bit view's WOW6432Node path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliCatalogue.h"

// The text of the file for the given registry probes, in their order; per-user values under
// userRoot ("HKEY_CURRENT_USER", or "HKEY_USERS\\SID" for one account's hive).
std::wstring RegFileText(const std::vector<const TCliProbe*>& probes,
                         std::wstring_view userRoot = L"HKEY_CURRENT_USER");
// The file's bytes: the byte order mark, then the text in UTF-16LE.
std::vector<uint8_t> RegFileBytes(std::wstring_view text);
// A string as a quoted .reg string, with backslashes and quotes escaped.
std::wstring RegQuoted(std::wstring_view text);
