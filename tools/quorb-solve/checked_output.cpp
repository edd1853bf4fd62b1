#include "quorb-solve/checked_output.h"

#include <cerrno>
#include <cstring>

namespace quorb::solvetool {

namespace {

constexpr const char* kWriteFailedFormat = "quorb-solve: cannot write the standard output: %s\n";

}  // namespace

bool CheckedOutput::fail() {
  const int error = errno;
  if (!failed_.exchange(true)) {
    std::fprintf(stderr, kWriteFailedFormat, error != 0 ? std::strerror(error) : "write error");
  }
  return false;
}

bool CheckedOutput::write(std::string_view bytes, bool flush) {
  if (failed()) return false;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) return fail();
  if (flush && std::fflush(stream_) != 0) return fail();
  return true;
}

bool CheckedOutput::close() {
  if (stream_ == nullptr) return !failed();
  std::FILE* const stream = stream_;
  stream_ = nullptr;
  errno = 0;
  // fclose reports the error of its own last flush, but not that of an earlier write whose
  // error flag is still set.
  const bool flushed = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  const bool closed = std::fclose(stream) == 0;
  if (failed()) return false;
  return flushed && closed ? true : fail();
}

}  // namespace quorb::solvetool
