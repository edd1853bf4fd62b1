#include "model/cube_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quorb {
namespace {

// As many links as the kernel follows in one lookup; a longer chain is a loop.
constexpr int kMaxLinkHops = 40;
// Each try takes a fresh temporary name, so only names other saves left behind are skipped.
constexpr int kTemporaryNameTries = 100;
constexpr std::size_t kCopyChunkSize = 64 * 1024;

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
  // Some file systems report a failed write only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens a new file of a fresh name in `folder` and puts the name in `path`; -1 when none can
// be made.
int CreateTemporary(const std::string& folder, std::string& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    path = folder + "/.qbf-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL opens nothing that is already there, a planted link included; 0666 is reduced by
    // the umask as for any new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A new file beside the one it is to replace; removed again unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder)
      : file_(CreateTemporary(folder, path_)), created_(file_.valid()) {}
  ~TemporaryFile() {
    if (created_ && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return created_; }
  int fd() const { return file_.get(); }
  bool close() { return file_.close(); }
  const std::string& path() const { return path_; }
  // Once renamed, the name is the saved file's.
  void keep() { kept_ = true; }

 private:
  std::string path_;  // before file_, which fills it
  FileDescriptor file_;
  bool created_;
  bool kept_ = false;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// The file a chain of symbolic links ends at, whether or not it exists yet: a save replaces
// that file and leaves the links as they are.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code notALink;
    const std::filesystem::path link = std::filesystem::read_symlink(path, notALink);
    if (notALink) break;
    path = link.is_absolute() ? link.string()
                              : (std::filesystem::path(path).parent_path() / link).string();
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The old file's bytes after the cube, appended to `to`.
bool CopyTail(const std::string& from, int to) {
  const FileDescriptor old(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!old.valid() || ::lseek(old.get(), kCubeFileSize, SEEK_SET) != kCubeFileSize) return false;
  std::vector<std::uint8_t> chunk(kCopyChunkSize);
  for (;;) {
    const ssize_t n = ReadSome(old.get(), chunk.data(), chunk.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, chunk.data(), static_cast<std::size_t>(n))) return false;
  }
}

// The whole new file under its temporary name, on disk. `old` is the file it replaces, if any.
bool FillTemporary(TemporaryFile& temp, const CubeFileBytes& bytes, const std::string& target,
                   const struct stat* old) {
  if (!WriteAll(temp.fd(), bytes.data(), bytes.size())) return false;
  if (old != nullptr) {
    if (old->st_size > kCubeFileSize && !CopyTail(target, temp.fd())) return false;
    if (::fchmod(temp.fd(), old->st_mode & 07777) != 0) return false;
  }
  return ::fsync(temp.fd()) == 0 && temp.close();
}

// Makes the rename itself last; the file is whole by now, so a failure here changes nothing.
void SyncFolder(const std::string& folder) {
  const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) (void)::fsync(dir.get());
}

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

CubeFileBytes EncodeCubeFile(const CubeStickers& stickers, const ColorTable& colors) {
  CubeFileBytes bytes{};
  std::copy(stickers.begin(), stickers.end(), bytes.begin());
  for (int c = 0; c < kStoredColorCount; ++c) {
    for (int b = 0; b < 4; ++b) {
      bytes[static_cast<std::size_t>(kStickerCount + 4 * c + b)] =
          colorByte(colors[static_cast<std::size_t>(c)], b);
    }
  }
  return bytes;
}

CubeFileResult WriteCubeFile(const std::string& path, const CubeStickers& stickers,
                             const ColorTable& colors) {
  const std::string target = FollowLinks(path);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT) return CubeFileResult::kCannotOpen;
  // A read-only file stays as safe as writing in place kept it, and a device or a pipe is
  // never swapped for a regular file.
  if (replacing &&
      (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
    return CubeFileResult::kCannotOpen;
  }
  const std::string folder = FolderOf(target);
  TemporaryFile temp(folder);
  if (!temp.valid()) return CubeFileResult::kCannotOpen;
  if (!FillTemporary(temp, EncodeCubeFile(stickers, colors), target, replacing ? &old : nullptr) ||
      ::rename(temp.path().c_str(), target.c_str()) != 0) {
    return CubeFileResult::kCannotWrite;
  }
  temp.keep();
  SyncFolder(folder);
  return CubeFileResult::kOk;
}

CubeFileResult ReadCubeBytes(std::span<const std::uint8_t> bytes, CubeStickers& stickers,
                             ColorTable& colors) {
  if (bytes.empty()) return CubeFileResult::kEmpty;
  bytes = bytes.first(std::min<std::size_t>(bytes.size(), kCubeFileSize));
  const std::span<const std::uint8_t> stickerBytes =
      bytes.first(std::min<std::size_t>(bytes.size(), kStickerCount));
  if (std::any_of(stickerBytes.begin(), stickerBytes.end(),
                  [](std::uint8_t sticker) { return sticker >= kColorCount; })) {
    return CubeFileResult::kBadSticker;
  }
  std::copy(stickerBytes.begin(), stickerBytes.end(), stickers.begin());
  for (std::size_t i = kStickerCount; i < bytes.size(); ++i) {
    const std::size_t offset = i - kStickerCount;
    std::uint32_t& color = colors[offset / 4];
    color = withColorByte(color, static_cast<int>(offset % 4), bytes[i]);
  }
  return CubeFileResult::kOk;
}

CubeFileResult ReadCubeFile(const std::string& path, CubeStickers& stickers, ColorTable& colors) {
  // A blocking open of a named pipe waits for a writer that may never come.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return CubeFileResult::kCannotOpen;
  }
  CubeFileBytes bytes{};
  std::size_t length = 0;
  while (length < bytes.size()) {
    const ssize_t n = ReadSome(file.get(), bytes.data() + length, bytes.size() - length);
    if (n < 0) return CubeFileResult::kCannotOpen;
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  return ReadCubeBytes(std::span<const std::uint8_t>(bytes).first(length), stickers, colors);
}

}  // namespace quorb
