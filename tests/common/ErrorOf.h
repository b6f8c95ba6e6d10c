// What an operation raised, for tests that check the failing call and code.
#pragma once

#include <cstdio>
#include <string>

#include "platform/OsError.h"

enum class TCodeFormat { Decimal, Hresult };

// "Call code" of the EOSError the operation raised, or "no error"; with withMessage the whole
// message follows.
template <typename F>
std::string ErrorOf(F&& operation, TCodeFormat format = TCodeFormat::Decimal,
                    bool withMessage = false) {
  try {
    operation();
  } catch (const EOSError& error) {
    char code[16];
    std::snprintf(code, sizeof(code), format == TCodeFormat::Hresult ? "%08X" : "%u",
                  static_cast<unsigned>(error.Code()));
    return error.Call() + " " + code + (withMessage ? std::string(" ") + error.what() : "");
  }
  return "no error";
}
