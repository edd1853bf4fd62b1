// Reading a script file whole, as the user names it (a named pipe is read as it comes).
#pragma once

#include <string>

namespace quorb::script {

// The file's bytes in `text`. False when it cannot be opened or a read fails, at its start (a
// directory, an empty name) or part way; `text` is then left incomplete.
bool ReadScriptFile(const std::string& path, std::string* text);

}  // namespace quorb::script
