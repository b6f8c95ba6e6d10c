#include "ProgramFiles.h"

std::string PathProblem(const TPathFacts& facts) {
  if (!facts.Exists) return {};
  if (facts.Link) return "it is a link or reparse point";
  if (!facts.ReadError.empty()) return "its access list cannot be read: " + facts.ReadError;
  if (!facts.OwnerTrusted) {
    return "it is owned by " + (facts.Owner.empty() ? std::string("nobody") : facts.Owner) +
           ", not by SYSTEM or Administrators";
  }
  if (!facts.HasAccessList) return "it has no access list, so everyone can write it";
  if (!facts.OtherWriter.empty()) return facts.OtherWriter + " can write it";
  return {};
}
