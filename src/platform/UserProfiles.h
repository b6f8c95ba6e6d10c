// Every account's per-user values, for fleets that switch them off for all users at once: the
// profiles the machine lists, the hive of each (loaded while its user is signed in, else loaded
// from its NTUSER.DAT for the run) and the default profile that accounts made later are copied
// from. The seam answers what only the system knows; which hives a run reaches and how is decided
// here, in portable code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IPlatform;

// How the default profile is named where an account's SID would be: in the journal's records and
// as a hive's owner. No SID looks like it.
inline constexpr wchar_t kDefaultProfileUser[] = L"Default";

// A SID, or the default profile's name.
bool IsUserHiveName(std::wstring_view text);

struct TProfileEntry {
  std::wstring Sid;
  std::wstring Path;          // the profile folder, expanded; empty when none is listed
  bool FolderExists = false;  // the folder is there on this machine
};

// What HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList tells, paths expanded.
struct TProfileListing {
  std::wstring ProfilesDirectory;  // the folder the profiles live in
  std::wstring DefaultProfile;     // the default profile's folder; empty when none is listed
  std::vector<TProfileEntry> Profiles;
};

class IUserProfiles {
 public:
  virtual ~IUserProfiles() = default;
  // Raises EOSError when the list cannot be read.
  virtual TProfileListing ListProfiles() = 0;
  // Loads the hive file as HKEY_USERS\keyName; raises EOSError naming the file (in use, damaged,
  // absent).
  virtual void LoadHive(const std::wstring& keyName, const std::wstring& file) = 0;
  // Unloads HKEY_USERS\keyName; the Windows error code, WinError::Success when it is gone.
  virtual uint32_t UnloadHive(const std::wstring& keyName) = 0;
  // "DOMAIN\name" of the account; empty when the SID does not resolve.
  virtual std::wstring AccountName(const std::wstring& sid) = 0;
  // What every hive key this process loads begins with: "Stillmark-<process id>". It begins with
  // no "S-", so no account's SID can be the name of a hive we load.
  virtual std::wstring HiveKeyPrefix() = 0;
};

// One account a run for every user reaches, or tells why not.
struct TUserTarget {
  std::wstring User;      // the SID, or kDefaultProfileUser
  std::wstring Name;      // the account's name as the system resolves it; empty when it does not
  std::wstring HiveFile;  // the NTUSER.DAT to load; empty when the hive is loaded already
  std::string Problem;    // why the account's values are not reached; empty when they are
  bool DefaultProfile() const { return User == kDefaultProfileUser; }
};

// The accounts a run for every user goes through, in the list's order, the default profile last:
// each listed profile whose hive is loaded (its user is signed in) or whose folder is on this
// machine, without the service accounts (SYSTEM, LOCAL SERVICE, NETWORK SERVICE), whose hives no
// person uses. A profile folder outside the profiles folder is not followed: that account gets a
// problem that says so. The names are left to the caller.
std::vector<TUserTarget> PlanUserTargets(const TProfileListing& listing,
                                         const std::function<bool(const std::wstring&)>& loaded);

// Whether path lies below folder (both absolute, expanded): compared without regard to ASCII
// case, with either slash, and no "." or ".." step in path.
bool PathInsideFolder(std::wstring_view path, std::wstring_view folder);

// "ALICE-PC\alice (S-1-5-...)", "S-1-5-... (no account name)", or the default profile's words.
std::string UserWords(const TUserTarget& target);

// The hives one run loaded, unloaded again when it ends, whatever way it ends. While a hive is
// loaded, the platform reaches its account's values through it (IPlatform::SetHiveKey).
class TLoadedHives {
 public:
  explicit TLoadedHives(IPlatform& platform) : FPlatform(platform) {}
  TLoadedHives(const TLoadedHives&) = delete;
  TLoadedHives& operator=(const TLoadedHives&) = delete;
  ~TLoadedHives();

  // Loads the account's hive under a key name of our own; raises EOSError when it cannot. The
  // platform must have user profiles.
  void Load(const std::wstring& user, const std::wstring& file);
  // Unloads every hive, the last loaded first; one line for each that would not unload.
  std::vector<std::string> UnloadAll();
  size_t Count() const { return FLoaded.size(); }

 private:
  struct TLoaded {
    IUserProfiles* Profiles;
    std::wstring User;
    std::wstring KeyName;
  };
  IPlatform& FPlatform;
  std::vector<TLoaded> FLoaded;
  unsigned FNext = 0;
};
