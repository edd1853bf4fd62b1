// Builds every table in a process of its own, under an address-space limit of what the process
// holds at the start plus the headroom given in megabytes, and exits with the BuildResult.
// table_build_test runs it: a fork of the test's own process would build in memory that
// earlier tests freed, beyond the reach of the limit.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "solver/two_phase_solver.h"

namespace {

constexpr int kLimitNotSet = 100;  // past every BuildResult

std::size_t addressSpaceInUse() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long pages = 0;  // the first field: the whole address space, in pages
  if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return kLimitNotSet;
  constexpr std::size_t kMegabyte = 1024 * 1024;
  const std::size_t headroom = std::strtoul(argv[1], nullptr, 10) * kMegabyte;
  const std::size_t inUse = addressSpaceInUse();
  rlimit limit{};
  limit.rlim_cur = inUse + headroom;
  limit.rlim_max = inUse + headroom;
  if (inUse == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return kLimitNotSet;
  // As in the programs, an exception that leaves initialize ends the process with an abort.
  quorb::solver::TwoPhaseSolver solver;
  solver.setStreams({nullptr, nullptr});
  solver.initialize(quorb::solver::SolverOptions{}, nullptr);
  return static_cast<int>(solver.lastBuildResult());
}
