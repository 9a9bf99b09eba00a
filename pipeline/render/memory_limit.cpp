/*
 * Works out how much memory the process may use, from facts gathered by MemoryFactsOfProcess:
 * physical memory, the text of /proc/self/cgroup and the address-space rlimit. MemoryLimitOf takes
 * the smallest of these and of every memory limit file on the process's control-group path and
 * above it, for both version 1 and version 2 lines. Missing or non-numeric limit files count as no
 * limit.
 */
#include "pipeline/render/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace qy {

namespace {

std::string FirstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // A missing file leaves the line empty, which LimitIn turns into UINT64_MAX.
  std::getline(in, line);
  return line;
}

// A limit file's value; UINT64_MAX for "max", a missing file or anything else.
std::uint64_t LimitIn(const std::string& path) {
  const std::string text = FirstLineOf(path);
  std::uint64_t value = 0;
  // Only leading digits are read, so "max", an empty line or a sign fails and gives UINT64_MAX.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end != text.data() ? value : UINT64_MAX;
}

// The smallest limit in `file` of the group at `path` under `mount` and of its ancestors.
std::uint64_t SmallestAlongPath(const std::string& mount, std::string path,
                                const std::string& file) {
  std::uint64_t smallest = UINT64_MAX;
  for (;;) {
    // A path of ".." (a group outside this namespace's view) is never followed upwards.
    if (path.find("..") != std::string::npos) break;
    smallest = std::min(smallest, LimitIn(mount + path + "/" + file));
    if (path.empty()) break;
    // Example: "/a/b" reads mount/a/b/file, then mount/a/file, then mount/file for the empty root
    // path, and stops.
    path.erase(std::min(path.find_last_of('/'), path.size()));
  }
  return smallest;
}

}  // namespace

MemoryFacts MemoryFactsOfProcess() {
  MemoryFacts facts;
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
  // Otherwise physical stays UINT64_MAX.
  if (pages > 0 && pageSize > 0) facts.physical = std::uint64_t(pages) * std::uint64_t(pageSize);
  std::ifstream in("/proc/self/cgroup");
  std::ostringstream text;
  text << in.rdbuf();
  facts.selfCgroup = text.str();
  facts.cgroupRoot = "/sys/fs/cgroup";
  rlimit as{};
  if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY)
    facts.addressSpace = as.rlim_cur;
  return facts;
}

std::uint64_t MemoryLimitOf(const MemoryFacts& facts) {
  std::uint64_t limit = std::min(facts.physical, facts.addressSpace);
  std::istringstream lines(facts.selfCgroup);
  std::string line;
  while (std::getline(lines, line)) {
    // "hierarchy:controllers:path"; version 2 is "0::path".
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    // Example: "0::/user.slice/app" reads memory.max in that group, in user.slice, and at the
    // mount root.
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      limit = std::min(limit, SmallestAlongPath(facts.cgroupRoot, path, "memory.max"));
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      limit = std::min(
          limit, SmallestAlongPath(facts.cgroupRoot + "/memory", path, "memory.limit_in_bytes"));
    }
  }
  return limit;
}

}  // namespace qy
