// The stable identifier of each probe, the same in the command line, the explanations table and
// the program's tree, whatever language the names are shown in:
//   registry/<English probe name in lower case, every run of other characters than letters and
//            digits written as one hyphen>           registry/microsoft-cortana
//   task/<folder path with forward slashes>/<name>   task/Microsoft/Windows/Autochk/Proxy
//   service/<service name>                           service/DiagTrack
#pragma once

#include <string>
#include <string_view>

std::string RegistryProbeId(std::wstring_view englishName);
std::string TaskProbeId(std::wstring_view folderPath, std::wstring_view taskName);
std::string ServiceProbeId(std::wstring_view serviceName);
