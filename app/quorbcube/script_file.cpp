#include "script_file.h"

#include <cstdio>
#include <memory>

namespace quorb::script {

bool ReadScriptFile(const std::string& path, std::string* text) {
  text->clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (file == nullptr) return false;
  // A directory opens on Linux; its first read fails, which ferror reports.
  char buffer[1 << 16];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof(buffer), file.get());
    text->append(buffer, got);
    if (got < sizeof(buffer)) break;
  }
  return std::ferror(file.get()) == 0;
}

}  // namespace quorb::script
