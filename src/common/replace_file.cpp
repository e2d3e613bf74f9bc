/*
 * Replaces a file by writing a hidden temporary file beside it and renaming that over the target.
 * The order is create, write, fsync, close, rename, so the new name appears only after the data
 * has been flushed. The temporary file sits in the target's own folder because rename cannot cross
 * file systems.
 */
#include "common/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::string random_suffix() {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device rd;
  std::string out;
  for (int i = 0; i < 12; ++i) out += digits[rd() % 16];
  return out;
}

}  // namespace

Result<void> replace_file(const fs::path& path, std::string_view bytes) {
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  fs::path tmp;
  int fd = -1;
  // O_EXCL with O_CREAT refuses any existing name, a link included; a taken name draws again.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = dir / ("." + path.filename().string() + ".vesk-" + random_suffix());
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return make_error(std::strerror(errno));
  }
  if (fd < 0) return make_error("no free name for a temporary file");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A signal may interrupt the write before any byte is taken, so it is tried again; a short
    // write just moves `done` forward.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = std::strerror(n < 0 ? errno : EIO);
      close(fd);
      unlink(tmp.c_str());
      return make_error(reason);
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    const std::string reason = std::strerror(errno);
    unlink(tmp.c_str());
    return make_error(reason);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    // The reason is copied before unlink, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    unlink(tmp.c_str());
    return make_error(reason);
  }
  return {};
}

}  // namespace vesk
