#include "shell/model/Links.h"

namespace Links {

std::wstring_view LinkAddress(TLink link) {
  for (const TLinkEntry& entry : LinkTable) {
    if (entry.Link == link) return entry.Address;
  }
  return {};
}

}  // namespace Links
