// PNG files of 32-bit pictures (0xAARRGGBB, rows from the top), for screenshots and for tests
// that read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace quorb::platform::headless {

// Writes 8-bit RGB (the alpha byte is dropped: a window's pixels are opaque). False when the
// file cannot be written or the picture is empty.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height);
// Reads any PNG into 0xAARRGGBB pixels. False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, std::vector<std::uint32_t>* pixels, int* width, int* height);
// The window's client area, as shown, children included.
bool WriteClientPng(HWND window, const std::string& path);

}  // namespace quorb::platform::headless
