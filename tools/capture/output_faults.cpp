// Failed writes in words, the disk found in /proc/self/mountinfo by the folder's device.
#include "tools/capture/output_faults.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace capture {

namespace {
bool isFullDisk(int error) { return error == ENOSPC || error == EDQUOT; }

std::string fullDiskText(const std::string& output, const std::string& folder, int error) {
  const std::string disk = diskOf(folder);
  return "cannot write " + output + ": " + std::strerror(error) +
         (disk.empty() ? std::string() : " (the disk " + disk + ", is full)");
}
}  // namespace

std::string diskOf(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return "";
  char* resolved = realpath(folder.c_str(), nullptr);
  const std::string real = resolved != nullptr ? resolved : folder;
  std::free(resolved);
  // "36 35 98:0 /root /mnt/point rw,... - ext4 /dev/sda1 rw": the device, the mount
  // point, and after the dash the file system and what is mounted.
  const std::string device = std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
  std::ifstream mounts("/proc/self/mountinfo");
  std::string disk;
  size_t depth = 0;   // the mount point's length, plus one where the folder lies under it
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string id, parent, numbers, root, point, field, type, source;
    fields >> id >> parent >> numbers >> root >> point;
    if (numbers != device) continue;
    while (fields >> field && field != "-") {
    }
    fields >> type >> source;
    // The device may be mounted in several places (bound into others): the deepest one
    // the folder lies under.
    const bool under = real.compare(0, point.size(), point) == 0 &&
                       (point == "/" || real.size() == point.size() || real[point.size()] == '/');
    const size_t rank = under ? point.size() + 1 : 0;
    if (disk.empty() || rank > depth) {
      disk = source + ", mounted on " + point;
      depth = rank;
    }
  }
  return disk;
}

std::string writeFailure(const std::string& output, const std::string& folder, int error) {
  if (isFullDisk(error)) return fullDiskText(output, folder, error);
  return "cannot write " + output + ": " + std::strerror(error);
}

bool saysDiskFull(const std::string& said) {
  return said.find(std::strerror(ENOSPC)) != std::string::npos ||
         said.find(std::strerror(EDQUOT)) != std::string::npos;
}

std::string writeFailure(const std::string& output, const std::string& folder,
                         const std::string& said) {
  if (!saysDiskFull(said)) return "cannot write " + output + ": " + said;
  const bool quota = said.find(std::strerror(EDQUOT)) != std::string::npos;
  return fullDiskText(output, folder, quota ? EDQUOT : ENOSPC);
}

}  // namespace capture
