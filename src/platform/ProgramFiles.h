// The files an elevated program puts where others will run them: a folder under Program Files
// that only SYSTEM and Administrators may write, and a copy of our own program in it. Nothing is
// trusted on its name: a folder or file is examined (owner, access list, link) before a program
// in it is handed to SYSTEM.
#pragma once

#include <string>

// What is known of a folder or file before it is trusted.
struct TPathFacts {
  bool Exists = false;
  bool Link = false;         // a link or reparse point
  std::string ReadError;     // why its owner and access list could not be read
  std::string Owner;         // the owner's name, for messages
  bool OwnerTrusted = true;  // SYSTEM, Administrators, or the elevated account running us
  bool HasAccessList = true;
  std::string OtherWriter;  // an account besides those that may write it; empty: none
};

// Why the path may not be trusted, in words that follow its name ("it is a link or reparse
// point"); empty when it may be, or when it does not exist.
std::string PathProblem(const TPathFacts& facts);

class IProgramFiles {
 public:
  virtual ~IProgramFiles() = default;
  // The machine's program folder, "C:\Program Files" (the 64-bit one).
  virtual std::wstring ProgramFilesFolder() = 0;
  // The folder of the running executable.
  virtual std::wstring RunningProgramFolder() = 0;
  virtual TPathFacts Examine(const std::wstring& path) = 0;
  // Makes the folder with an access list that lets only SYSTEM and Administrators write and
  // inherits nothing; nothing when something of that name is there. Raises EOSError.
  virtual void CreateSafeFolder(const std::wstring& path) = 0;
  // Copies the file over to (replaced when it is there). Raises EOSError.
  virtual void CopyOver(const std::wstring& from, const std::wstring& to) = 0;
  // False when there was no such file; raises EOSError when it cannot be deleted.
  virtual bool Remove(const std::wstring& path) = 0;
  // Removes the folder when it is empty; false when it is not there or not empty.
  virtual bool RemoveEmptyFolder(const std::wstring& path) = 0;
};
