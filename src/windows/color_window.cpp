#include "windows/secondary_windows.h"

namespace quorb {

void ColorsCommand() {}

}  // namespace quorb
