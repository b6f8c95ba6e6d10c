// The service control manager seam on the Windows service functions.
#pragma once

#include "platform/ServiceControl.h"

class TWin32Services : public IServiceControl {
 public:
  std::unique_ptr<IServiceManager> OpenManager() override;
};
