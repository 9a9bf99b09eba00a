#pragma once
// How much memory this process may use: the smallest of the computer's physical memory, the
// limit of its control group (containers and `systemd-run -p MemoryMax=` set one; the kernel
// kills a process that passes it, with no message) and its address-space limit (ulimit -v).

#include <cstdint>
#include <string>

namespace qy {

// Where the facts come from; tests point them at a made-up control-group tree.
struct MemoryFacts {
  std::uint64_t physical = UINT64_MAX;
  std::string selfCgroup;  // the text of /proc/self/cgroup
  std::string cgroupRoot;  // where the control-group file systems are mounted (/sys/fs/cgroup)
  std::uint64_t addressSpace = UINT64_MAX;
};

MemoryFacts MemoryFactsOfProcess();

// The smallest limit of the facts: a version 2 group's memory.max, or a version 1 group's
// memory.limit_in_bytes, of the process's group and of every group above it; "max" and values
// beyond the physical memory mean no limit.
std::uint64_t MemoryLimitOf(const MemoryFacts& facts);

}  // namespace qy
