#include "model/cube_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace quorb {
namespace {

using FileBytes = std::array<std::uint8_t, kCubeFileSize>;

// Closes a descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::uint8_t colorByte(std::uint32_t color, int byte) {
  return static_cast<std::uint8_t>(color >> (8 * byte));
}

std::uint32_t withColorByte(std::uint32_t color, int byte, std::uint8_t value) {
  const int shift = 8 * byte;
  return (color & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
}

}  // namespace

std::string CubeFilePath(std::string_view chosen) {
  std::string path(chosen);
  if (!path.ends_with(kCubeFileExtension)) path += kCubeFileExtension;
  return path;
}

CubeFileResult WriteCubeFile(const std::string& path, const CubeStickers& stickers,
                             const ColorTable& colors) {
  FileBytes bytes{};
  for (int i = 0; i < kStickerCount; ++i)
    bytes[static_cast<std::size_t>(i)] = stickers[static_cast<std::size_t>(i)];
  for (int c = 0; c < kStoredColorCount; ++c) {
    for (int b = 0; b < 4; ++b) {
      bytes[static_cast<std::size_t>(kStickerCount + 4 * c + b)] =
          colorByte(colors[static_cast<std::size_t>(c)], b);
    }
  }
  // No O_TRUNC: a longer file keeps whatever follows the cube.
  const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!file.valid()) return CubeFileResult::cannotOpen;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (n <= 0) return CubeFileResult::cannotWrite;
    written += static_cast<std::size_t>(n);
  }
  return CubeFileResult::ok;
}

CubeFileResult ReadCubeFile(const std::string& path, CubeStickers& stickers, ColorTable& colors) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return CubeFileResult::cannotOpen;
  FileBytes bytes{};
  std::size_t length = 0;
  while (length < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + length, bytes.size() - length);
    if (n < 0) return CubeFileResult::cannotOpen;
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  const std::size_t stickerBytes = std::min<std::size_t>(length, kStickerCount);
  for (std::size_t i = 0; i < stickerBytes; ++i) {
    if (bytes[i] >= kColorCount) return CubeFileResult::badSticker;
  }
  for (std::size_t i = 0; i < stickerBytes; ++i) stickers[i] = bytes[i];
  for (std::size_t i = kStickerCount; i < length; ++i) {
    const std::size_t offset = i - kStickerCount;
    std::uint32_t& color = colors[offset / 4];
    color = withColorByte(color, static_cast<int>(offset % 4), bytes[i]);
  }
  return CubeFileResult::ok;
}

}  // namespace quorb
