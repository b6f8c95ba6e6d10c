// Decompression of zlib data (a deflate stream inside its two-byte header and Adler-32 check),
// as PNG pictures carry their pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Appends the decompressed bytes to out. False for damaged data (a bad header, code, distance or
// check, or data that ends early) and when the result would pass limit bytes; out then holds
// what was decompressed before.
bool InflateZlib(std::span<const uint8_t> data, std::vector<uint8_t>& out, size_t limit);
