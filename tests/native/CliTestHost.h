// A host for runs of the command line in tests: it records what the run wrote and answers the
// elevation question as the test sets it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/CliHost.h"
#include "cli/CliRun.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "platform/memory/MemoryMachine.h"

class TTestCliHost : public ICliHost {
 public:
  bool Elevated = true;
  std::string Out;
  std::string Err;
  std::vector<uint8_t> Document;
  std::map<std::wstring, std::vector<uint8_t>> Files;
  std::string SaveError;  // when set, every file fails with it
  std::string OutError;   // when set, standard output fails with it
  // The translations the host carries, by language; a load replaces the loaded one.
  std::map<std::string, Translation::TCatalogue> Catalogues;

  bool IsElevated() override { return Elevated; }
  bool WriteOut(std::string_view utf8, std::string& error) override {
    if (!OutError.empty()) {
      error = OutError;
      return false;
    }
    Out += utf8;
    return true;
  }
  void WriteErr(std::string_view utf8) override { Err += utf8; }
  bool WriteOutDocument(std::wstring_view, const std::vector<uint8_t>& bytes,
                        std::string& error) override {
    if (!OutError.empty()) {
      error = OutError;
      return false;
    }
    Document.insert(Document.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool SaveFile(const std::wstring& path, const std::vector<uint8_t>& bytes,
                std::string& error) override {
    if (!SaveError.empty()) {
      error = SaveError;
      return false;
    }
    Files[path] = bytes;
    return true;
  }
  bool LoadTranslation(std::string_view language) override {
    const auto found = Catalogues.find(std::string(language));
    if (found == Catalogues.end()) return false;
    Translation::LoadCatalogue(found->second);
    return true;
  }
};

// Runs the command line on the machine with arguments given as UTF-8.
inline int RunCliOn(TMemoryMachine& machine, TTestCliHost& host,
                    const std::vector<std::string>& args) {
  std::vector<std::wstring> wide;
  for (const auto& arg : args) wide.push_back(FromUtf8(arg));
  host.Out.clear();
  host.Err.clear();
  return RunCli(wide, machine, host);
}
