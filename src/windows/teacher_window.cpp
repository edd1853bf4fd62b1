#include "windows/secondary_windows.h"

namespace quorb {

void LearnToSolveCommand() {}

}  // namespace quorb
