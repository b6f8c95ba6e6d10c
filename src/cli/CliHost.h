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
  // Standard output: false with the reason in plain words when the text could not be written
  // whole (a full disk, a closed pipe, no standard output at all).
  [[nodiscard]] virtual bool WriteOut(std::string_view utf8, std::string& error) = 0;
  // Standard error, where a message can still be written; nothing is reported back.
  virtual void WriteErr(std::string_view utf8) = 0;
  // A document for standard output: its bytes for a file or a pipe, its text for a console.
  [[nodiscard]] virtual bool WriteOutDocument(std::wstring_view text,
                                              const std::vector<uint8_t>& bytes,
                                              std::string& error) = 0;
  // Writes the file whole, or leaves what was there before as it was: false with the reason in
  // plain words when that fails.
  virtual bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                        std::string& error) = 0;
  // Loads the translation of a shipped language for the texts shown from then on; false (and
  // English stays) when the program carries none.
  virtual bool LoadTranslation(std::string_view language) = 0;
};
