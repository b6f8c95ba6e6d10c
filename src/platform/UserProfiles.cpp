#include "UserProfiles.h"

#include "OsError.h"
#include "Platform.h"
#include "TextConvert.h"
#include "UserHive.h"

namespace {

std::wstring Slashed(std::wstring_view path) {
  std::wstring out(path);
  for (auto& c : out) {
    if (c == L'/') c = L'\\';
  }
  while (!out.empty() && out.back() == L'\\') out.pop_back();
  return out;
}

std::wstring HiveFileOf(std::wstring_view folder) { return Slashed(folder) + L"\\NTUSER.DAT"; }

std::string OutsideProblem(std::wstring_view path, std::wstring_view folder) {
  return "its profile folder " + ToUtf8(path) + " is outside the profiles folder " +
         ToUtf8(folder) + ", so it was not followed";
}

}  // namespace

bool IsUserHiveName(std::wstring_view text) {
  return text == kDefaultProfileUser || IsSidText(text);
}

bool PathInsideFolder(std::wstring_view path, std::wstring_view folder) {
  const std::wstring inner = UpperAscii(Slashed(path));
  const std::wstring outer = UpperAscii(Slashed(folder));
  if (outer.empty() || inner.size() <= outer.size() + 1) return false;
  if (inner.compare(0, outer.size(), outer) != 0 || inner[outer.size()] != L'\\') return false;
  for (size_t start = outer.size() + 1; start <= inner.size();) {
    const size_t end = std::min(inner.find(L'\\', start), inner.size());
    const std::wstring_view step = std::wstring_view(inner).substr(start, end - start);
    if (step.empty() || step == L"." || step == L"..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<TUserTarget> PlanUserTargets(const TProfileListing& listing,
                                         const std::function<bool(const std::wstring&)>& loaded) {
  std::vector<TUserTarget> targets;
  for (const auto& profile : listing.Profiles) {
    if (!IsSidText(profile.Sid) || IsServiceAccountSid(profile.Sid)) continue;
    TUserTarget target;
    target.User = profile.Sid;
    if (loaded(profile.Sid)) {
      targets.push_back(std::move(target));
      continue;
    }
    if (profile.Path.empty() || !profile.FolderExists) continue;
    if (PathInsideFolder(profile.Path, listing.ProfilesDirectory)) {
      target.HiveFile = HiveFileOf(profile.Path);
    } else {
      target.Problem = OutsideProblem(profile.Path, listing.ProfilesDirectory);
    }
    targets.push_back(std::move(target));
  }
  TUserTarget defaults;
  defaults.User = kDefaultProfileUser;
  if (listing.DefaultProfile.empty()) {
    defaults.Problem = "the machine lists no default profile";
  } else if (PathInsideFolder(listing.DefaultProfile, listing.ProfilesDirectory)) {
    defaults.HiveFile = HiveFileOf(listing.DefaultProfile);
  } else {
    defaults.Problem = OutsideProblem(listing.DefaultProfile, listing.ProfilesDirectory);
  }
  targets.push_back(std::move(defaults));
  return targets;
}

std::string UserWords(const TUserTarget& target) {
  if (target.DefaultProfile()) {
    return target.HiveFile.empty() ? "the default profile"
                                   : "the default profile (" + ToUtf8(target.HiveFile) + ")";
  }
  const std::string sid = ToUtf8(target.User);
  return target.Name.empty() ? sid + " (no account name)" : ToUtf8(target.Name) + " (" + sid + ")";
}

void TLoadedHives::Load(const std::wstring& user, const std::wstring& file) {
  IUserProfiles& profiles = *FPlatform.UserProfiles();
  const std::wstring keyName = profiles.HiveKeyPrefix() + L"-" + std::to_wstring(++FNext);
  FLoaded.reserve(FLoaded.size() + 1);
  profiles.LoadHive(keyName, file);
  FLoaded.push_back({&profiles, user, keyName});
  FPlatform.SetHiveKey(user, keyName);
}

std::vector<std::string> TLoadedHives::UnloadAll() {
  std::vector<std::string> failures;
  while (!FLoaded.empty()) {
    const TLoaded loaded = FLoaded.back();
    FLoaded.pop_back();
    FPlatform.SetHiveKey(loaded.User, {});
    const uint32_t rc = loaded.Profiles->UnloadHive(loaded.KeyName);
    if (rc != WinError::Success) {
      failures.push_back("the hive loaded as HKEY_USERS\\" + ToUtf8(loaded.KeyName) +
                         " could not be unloaded: " + WinErrorText(rc));
    }
  }
  return failures;
}

TLoadedHives::~TLoadedHives() {
  try {
    (void)UnloadAll();
  } catch (...) {
    // Nothing more can be done on the way out; the system unloads it when it restarts.
  }
}
