#include "kit/KyGaugeClasses.h"

namespace KyGaugeClasses {

TKyGaugeStatusItem& TKyGaugeStatusCollection::Add() {
  FItems.push_back(std::make_unique<TKyGaugeStatusItem>(Count()));
  return *FItems.back();
}

}  // namespace KyGaugeClasses
