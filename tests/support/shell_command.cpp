/*
 * Quotes words for a POSIX shell, runs command lines through it and reads files whole, keeping no
 * state between calls.
 */
#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorb::test {

std::string shellQuoted(const std::string& text) {
  std::string quoted(1, '\'');
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so this closes them, adds an escaped quote
      // and reopens: it's becomes 'it'\''s'.
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

int runShell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace quorb::test
