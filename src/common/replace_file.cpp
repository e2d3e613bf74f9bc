/*
 * Puts new content under a name in one step by building it beside the target and renaming it over,
 * and clears up what an interrupted write leaves behind. replace_file takes its temporary name
 * from temporary_path_for; is_write_leftover_name recognises that same pattern, so the mark, the
 * digit count and the digit alphabet must change together. rename_no_replace stands apart: it
 * moves a file only to a free name, falling back to weaker means as the file system requires.
 */
#include "common/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".vesk-";
constexpr std::size_t kSuffixDigits = 12;

std::string random_suffix() {
  static constexpr char digits[] = "0123456789abcdef";
  std::random_device rd;
  std::string out;
  for (std::size_t i = 0; i < kSuffixDigits; ++i) out += digits[rd() % 16];
  return out;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

fs::path temporary_path_for(const fs::path& path) {
  // A bare file name has an empty parent, so "a.db" gives "./.a.db.vesk-" and the digits. Staying
  // in the target's folder keeps the later rename on one file system, where it can replace in one
  // step.
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  return dir / ("." + path.filename().string() + std::string(kTemporaryMark) + random_suffix());
}

bool is_write_leftover_name(std::string_view name) {
  // SQLite's own files beside a temporary copy: a WAL-mode database's copy has -wal and -shm too.
  for (std::string_view side : {"-journal", "-wal", "-shm"}) {
    if (name.ends_with(side)) {
      name.remove_suffix(side.size());
      break;
    }
  }
  // The shortest match has 20 characters: the dot, one character of name, the six of the mark and
  // 12 digits, as in ".a.vesk-0123456789ab".
  if (name.size() < 2 + kTemporaryMark.size() + kSuffixDigits || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffixDigits);
  for (char c : suffix) {
    if (!is_hex_digit(c)) return false;
  }
  return name.substr(0, name.size() - kSuffixDigits).ends_with(kTemporaryMark);
}

void remove_write_leftovers(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    if (!is_write_leftover_name(it->path().filename().native())) continue;
    // Kept apart from ec, so that a file that can't be removed doesn't end the walk.
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

Result<bool> rename_no_replace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) return make_error(std::strerror(errno));
  // A file system without the flag: a hard link is just as exclusive.
  if (link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != ENOTSUP) return make_error(std::strerror(errno));
    // Nor hard links (FAT and some FUSE folders): a free name checked just before is the best left.
    std::error_code ec;
    const bool taken = fs::exists(to, ec);
    if (ec) return make_error(ec.message());
    if (taken) return false;
    if (std::rename(from.c_str(), to.c_str()) != 0) return make_error(std::strerror(errno));
    return true;
  }
  // The file now has both names; dropping the old one completes the move.
  unlink(from.c_str());
  return true;
}

Result<void> replace_file(const fs::path& path, std::string_view bytes) {
  fs::path tmp;
  int fd = -1;
  // O_EXCL with O_CREAT refuses any existing name, a link included; a taken name draws again.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = temporary_path_for(path);
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return make_error(std::strerror(errno));
  }
  if (fd < 0) return make_error("no free name for a temporary file");
  std::size_t done = 0;
  // write may take only part of the bytes, so each round goes on from `done`. Empty content skips
  // the loop and leaves an empty file.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The reason is taken before close and unlink, which may change errno.
      const std::string reason = std::strerror(n < 0 ? errno : EIO);
      close(fd);
      unlink(tmp.c_str());
      return make_error(reason);
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so that after a crash the target's name doesn't stand for content
  // that never reached the disk.
  if (fsync(fd) != 0 || close(fd) != 0) {
    const std::string reason = std::strerror(errno);
    unlink(tmp.c_str());
    return make_error(reason);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    unlink(tmp.c_str());
    return make_error(reason);
  }
  return {};
}

}  // namespace vesk
