#include "windows/secondary_windows.h"

namespace quorb {

void MultiAnglesCommand() {}

}  // namespace quorb
