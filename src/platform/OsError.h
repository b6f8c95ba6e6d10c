// The error the platform seams and the probes raise when the operating system refuses a call.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Words for the Windows error codes this program meets; "error N" for the others.
std::string WinErrorText(uint32_t code);

class EOSError : public std::runtime_error {
 public:
  // subject: what was being worked on (a registry value, a service); call: the failing call.
  EOSError(std::string subject, std::string call, uint32_t code);
  // For a failure that the system did not report with a code of its own (a value of the wrong
  // type); code is the closest Windows code and detail says what was wrong.
  EOSError(std::string subject, std::string call, uint32_t code, std::string detail);

  const std::string& Subject() const { return FSubject; }
  const std::string& Call() const { return FCall; }
  uint32_t Code() const { return FCode; }

 private:
  std::string FSubject;
  std::string FCall;
  uint32_t FCode;
};
