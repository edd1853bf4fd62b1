// Running a built tool through the shell, for the tools' end-to-end tests: its words quoted for
// the shell, its exit code, and the files its streams went to read back.
#pragma once

#include <filesystem>
#include <string>

namespace quorb::test {

// The text as one shell word: between single quotes, each single quote in it as '\''.
std::string shellQuoted(const std::string& text);

// Runs the command line with the shell; its exit code, or -1 when it did not exit (a signal
// ended it, or no shell ran).
int runShell(const std::string& command);

// The file's bytes as they are; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace quorb::test
