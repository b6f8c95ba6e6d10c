// The service probes on the real service control manager, against services created in the
// test prefix and read back from the registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/OsError.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Services.h"
#include "probes/UntServicesPatcherObject.h"

namespace {

std::wstring UniqueName(const wchar_t* stem) {
  static int counter = 0;
  return std::wstring(L"StillmarkSvc") + stem + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(counter++);
}

// The start type as the manager stored it in the service's registry key, read apart from the
// service functions. (Wine 8's sc.exe has no "qc" command to ask instead.)
int StoredStartType(const std::wstring& name) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const std::wstring key = L"SYSTEM\\CurrentControlSet\\Services\\" + name;
  const LSTATUS rc = RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"Start", RRF_RT_REG_DWORD,
                                  nullptr, &value, &size);
  if (rc != ERROR_SUCCESS) {
    ADD_FAILURE() << "RegGetValueW failed with " << rc;
    return -1;
  }
  return static_cast<int>(value);
}

class Win32ServicesTest : public ::testing::Test {
 protected:
  TWin32Services FServices;
  TScHandle FManager{OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)};
  std::vector<std::wstring> FCreated;

  void SetUp() override { ASSERT_TRUE(FManager) << GetLastError(); }

  void TearDown() override {
    for (const auto& name : FCreated) {
      TScHandle service(OpenServiceW(FManager.Get(), name.c_str(), DELETE));
      if (service) DeleteService(service.Get());
    }
  }

  // Creates a service (a driver for the boot and system start types); false when the manager
  // refuses that start type.
  bool Create(const std::wstring& name, DWORD startType, const wchar_t* description = nullptr) {
    const bool driver = startType == SERVICE_BOOT_START || startType == SERVICE_SYSTEM_START;
    TScHandle service(CreateServiceW(
        FManager.Get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
        driver ? SERVICE_KERNEL_DRIVER : SERVICE_WIN32_OWN_PROCESS, startType, SERVICE_ERROR_IGNORE,
        driver ? L"C:\\windows\\system32\\drivers\\null.sys" : L"C:\\windows\\system32\\cmd.exe",
        nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service) return false;
    FCreated.push_back(name);
    if (description) {
      SERVICE_DESCRIPTIONW text{const_cast<wchar_t*>(description)};
      EXPECT_TRUE(ChangeServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, &text));
    }
    return true;
  }
};

TEST_F(Win32ServicesTest, EveryStartTypeGivesItsStatus) {
  const struct {
    const wchar_t* Stem;
    DWORD StartType;
    TServiceStatus Expected;
  } cases[] = {
      {L"Boot", SERVICE_BOOT_START, ssEnabled},    {L"System", SERVICE_SYSTEM_START, ssEnabled},
      {L"Auto", SERVICE_AUTO_START, ssEnabled},    {L"Demand", SERVICE_DEMAND_START, ssEnabled},
      {L"Disabled", SERVICE_DISABLED, ssDisabled},
  };
  int created = 0;
  for (const auto& c : cases) {
    const std::wstring name = UniqueName(c.Stem);
    if (!Create(name, c.StartType)) {
      // Only the boot and system start types, which need a driver, may be refused.
      EXPECT_TRUE(c.StartType <= SERVICE_SYSTEM_START) << "CreateServiceW: " << GetLastError();
      continue;
    }
    ++created;
    SCOPED_TRACE(c.StartType);
    EXPECT_EQ(TServicesItem(FServices, name).Status(), c.Expected);
  }
  EXPECT_GE(created, 3);
}

TEST_F(Win32ServicesTest, CatalogueNameInOtherLetterCaseIsListedUnderItsOwnSpelling) {
  const std::wstring name = UniqueName(L"Case");
  ASSERT_TRUE(Create(name, SERVICE_DEMAND_START, L"Collects nothing at all"));
  std::wstring shouted = name;
  for (auto& c : shouted) c = static_cast<wchar_t>(towupper(c));
  TServicesPatcher patcher(FServices);
  patcher.Add(L"StillmarkNoSuchService");
  patcher.Add(shouted);
  patcher.RenderItems();
  ASSERT_EQ(patcher.Items().size(), 1u);
  EXPECT_EQ(patcher.Items()[0]->ServiceName(), shouted);
  EXPECT_EQ(patcher.Items()[0]->ListedStatus(), ssEnabled);
  EXPECT_EQ(patcher.Items()[0]->ReadDescription(), L"Collects nothing at all");
  EXPECT_EQ(patcher.Items()[0]->Status(), ssEnabled);
}

TEST_F(Win32ServicesTest, PatchDisablesAndUnpatchStartsAutomatically) {
  const std::wstring name = UniqueName(L"Apply");
  ASSERT_TRUE(Create(name, SERVICE_DEMAND_START));
  const TServicesItem item(FServices, name);
  EXPECT_EQ(StoredStartType(name), SERVICE_DEMAND_START);
  EXPECT_TRUE(item.Apply(pmPatch));
  EXPECT_EQ(StoredStartType(name), SERVICE_DISABLED);
  EXPECT_EQ(item.Status(), ssDisabled);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_TRUE(item.Apply(pmUnpatch));
  EXPECT_EQ(StoredStartType(name), SERVICE_AUTO_START) << "automatic, not on demand as before";
  EXPECT_FALSE(item.Apply(pmUnpatch));
}

TEST_F(Win32ServicesTest, ServiceThatIsNotInstalledIsUnknown) {
  const TServicesItem item(FServices, L"StillmarkNoSuchService");
  EXPECT_EQ(item.Status(), ssUnknown);
  EXPECT_FALSE(item.Apply(pmPatch));
  EXPECT_FALSE(item.Apply(pmUnpatch));
}

TEST_F(Win32ServicesTest, EnumerationListsDriversAndServicesInEveryState) {
  const std::wstring service = UniqueName(L"Listed");
  const std::wstring driver = UniqueName(L"Driver");
  ASSERT_TRUE(Create(service, SERVICE_DISABLED));
  const bool haveDriver = Create(driver, SERVICE_SYSTEM_START);
  const auto names = FServices.OpenManager()->EnumerateServices();
  EXPECT_NE(std::find(names.begin(), names.end(), service), names.end());
  if (haveDriver) {
    EXPECT_NE(std::find(names.begin(), names.end(), driver), names.end());
  }
  EXPECT_GT(names.size(), 2u);
}

TEST_F(Win32ServicesTest, ChangeOfAServiceThatWentAwayRaisesWithTheCall) {
  const std::wstring name = UniqueName(L"Gone");
  ASSERT_TRUE(Create(name, SERVICE_DEMAND_START));
  const auto manager = FServices.OpenManager();
  TearDown();
  FCreated.clear();
  try {
    manager->ChangeStartType(name, SERVICE_DISABLED);
    ADD_FAILURE() << "no error raised";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.Call(), "OpenServiceW");
    EXPECT_NE(error.Code(), 0u);
  }
}

}  // namespace
