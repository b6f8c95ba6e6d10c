// The resources built into the running program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a resource of the program's own module; empty when it does not exist.
std::vector<uint8_t> ReadResourceBytes(const std::wstring& name, const std::wstring& type);
