// What a run of the command line needs from its process, apart from the platform: the elevation
// answer, the standard streams and files. Windows provides the real one; tests provide their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ICliHost {
 public:
  virtual ~ICliHost() = default;
  // Whether the process runs with an elevated token (as administrator).
  virtual bool IsElevated() = 0;
  virtual void WriteOut(std::string_view utf8) = 0;
  virtual void WriteErr(std::string_view utf8) = 0;
  // A document for standard output: its bytes for a file or a pipe, its text for a console.
  virtual void WriteOutDocument(std::wstring_view text, const std::vector<uint8_t>& bytes) = 0;
  // Writes the file whole; false with the reason in plain words when that fails.
  virtual bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                        std::string& error) = 0;
};
