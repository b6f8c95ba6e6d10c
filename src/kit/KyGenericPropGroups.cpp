#include "kit/KyGenericPropGroups.h"

#include "kit/KyControl.h"

void TKyPersistent::Assign(const TKyPersistent&) {
  throw std::invalid_argument("Cannot assign this kind of object to this property group");
}

void TKyPersistent::Changed() const {
  if (FParentControl) FParentControl->Invalidate();
}
