// Grey copies of pictures; the check box draws its disabled mark through it.
#pragma once

#include <memory>

class TPicture;

enum TGraphicFilterType { gftGrayscale };

class TGraphicFilter {
 public:
  TGraphicFilter() = default;
  bool success() const { return FSuccess; }

  // A new picture, owned by the caller: the grey copy of dest, or an empty picture for
  // anything that cannot be greyed.
  std::unique_ptr<TPicture> applyFilter(const TPicture* dest, TGraphicFilterType gft) const;

 private:
  bool FSuccess = true;
};
