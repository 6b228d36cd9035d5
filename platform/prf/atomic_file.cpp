#include "platform/prf/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/res/catalogue.h"

namespace tavro::prf {

namespace {

std::function<void()>& BeforeRenameHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& BeforeCutHook() {
  static std::function<void()> hook;
  return hook;
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp-"; }

std::atomic<std::uint64_t>& WholeFileReads() {
  static std::atomic<std::uint64_t> reads{0};
  return reads;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

FileIdentity IdentityOf(const struct stat& st) {
  auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) return std::make_error_code(std::errc::io_error);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code WriteAndSync(int fd, std::string_view data) {
  if (std::error_code failed = WriteAll(fd, data)) return failed;
  return ::fsync(fd) == 0 ? std::error_code{} : LastError();
}

// The rename is only durable once the folder itself is on disk.
void SyncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Once per process: a user who keeps the profile where it cannot be
// replaced safely hears of it, without a line on every save.
void SayOnceWhyInPlace(const std::filesystem::path& path, const char* why) {
  static std::atomic<bool> said{false};
  if (said.exchange(true)) return;
  std::fprintf(stderr, "tavro: %s\n",
               res::Filled(res::Tr("profile", "%s; %s is rewritten in place, which a crash during the save can damage"),
                           {why, path.string()}).c_str());
}

// Write permission as the file's mode states it: a file without any write
// bit is read-only for root as well, as editors treat it.
bool MayWrite(const std::filesystem::path& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Until the new text is on disk the file is never shorter than before, and
// what follows the new text meanwhile is newlines, which read as blank
// lines: a writer killed before its write leaves the old text, one killed
// after it the new text, never the new text with the old one's tail.
std::error_code RewriteInPlace(const std::filesystem::path& path, std::string_view content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return LastError();
  std::error_code failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    failed = LastError();
  } else if (!S_ISREG(st.st_mode)) {
    failed = std::make_error_code(std::errc::invalid_argument);
  } else {
    std::size_t oldSize = static_cast<std::size_t>(st.st_size);
    std::string padding(oldSize > content.size() ? oldSize - content.size() : 0, '\n');
    failed = WriteAll(fd, content);
    if (!failed) failed = WriteAndSync(fd, padding);
  }
  if (!failed) {
    if (BeforeCutHook()) BeforeCutHook()();
    // The new text is saved by now: the cut only tidies the padding away.
    if (::ftruncate(fd, static_cast<off_t>(content.size())) == 0) ::fsync(fd);
  }
  if (::close(fd) != 0 && !failed) failed = LastError();
  return failed;
}

}  // namespace

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         FileIdentity* identity) {
  out.clear();
  // O_NONBLOCK: a FIFO in the profile's place must not hang the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (identity) *identity = IdentityOf(st);
  WholeFileReads().fetch_add(1, std::memory_order_relaxed);
  out.reserve(static_cast<std::size_t>(st.st_size));
  // Read to the end rather than trusting the size: the file may change
  // while it is read, and a profile cut short must never be taken as whole.
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

ReadStatus IdentifyFile(const std::filesystem::path& path, FileIdentity& identity) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  if (!S_ISREG(st.st_mode)) return ReadStatus::Failed;
  identity = IdentityOf(st);
  return ReadStatus::Ok;
}

std::error_code ReplaceFile(const std::filesystem::path& path, std::string_view content) {
  struct stat old {};
  bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (exists && S_ISDIR(old.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (exists && !S_ISREG(old.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  if (exists && !MayWrite(path, old)) return std::make_error_code(std::errc::permission_denied);

  std::filesystem::path dir = FolderOf(path);
  std::string pattern = (dir / (TemporaryPrefix(path) + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    // Only a folder that forbids new files: a full disk must not be met by
    // overwriting the one good copy.
    if (!exists || (errno != EACCES && errno != EPERM)) return LastError();
    SayOnceWhyInPlace(path, res::Tr("profile", "its folder takes no temporary file"));
    return RewriteInPlace(path, content);
  }
  if (exists) {
    ::fchmod(fd, old.st_mode & 07777);
    bool sameOwner = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Renaming our file over it would hand the profile to us.
      ::close(fd);
      ::unlink(name.data());
      SayOnceWhyInPlace(path, res::Tr("profile", "it belongs to another user"));
      return RewriteInPlace(path, content);
    }
  }
  std::error_code failed = WriteAndSync(fd, content);
  if (::close(fd) != 0 && !failed) failed = LastError();
  if (!failed && BeforeRenameHook()) BeforeRenameHook()();
  if (!failed && ::rename(name.data(), path.c_str()) != 0) failed = LastError();
  if (failed) {
    ::unlink(name.data());
    return failed;
  }
  SyncDirectory(dir);
  return {};
}

bool HasStaleTemporaries(const std::filesystem::path& path) {
  std::error_code ec;
  std::string prefix = TemporaryPrefix(path);
  for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) return true;
  return false;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
  std::error_code ec;
  std::string prefix = TemporaryPrefix(path);
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
  for (const auto& p : stale) std::filesystem::remove(p, ec);
}

void SetBeforeRenameHookForTesting(std::function<void()> hook) { BeforeRenameHook() = std::move(hook); }

void SetBeforeCutHookForTesting(std::function<void()> hook) { BeforeCutHook() = std::move(hook); }

std::uint64_t WholeFileReadsForTesting() { return WholeFileReads().load(std::memory_order_relaxed); }

}  // namespace tavro::prf
