// The MD5 digest through the system's hashing interface (BCrypt).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// 32 lower-case hexadecimal digits, or nothing when the system cannot hash.
std::optional<std::string> Md5Hex(const void* data, size_t size);
