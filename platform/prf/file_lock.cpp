#include "platform/prf/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace tavro::prf {

namespace {

// O_NOFOLLOW: a link in the lock file's place would have us create or lock
// whatever it names. O_NONBLOCK: a FIFO there must not hang the open.
constexpr int kLockFileFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

std::string Describe(const std::filesystem::path& file, int error) {
  if (error == ELOOP) return file.string() + " is a symbolic link";
  return file.string() + ": " + std::strerror(error);
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockFile, const std::filesystem::path& instead,
                   std::chrono::milliseconds patience) {
  std::filesystem::path opened = lockFile;
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | kLockFileFlags, 0600);
  // flock needs no write permission: another user's lock file, or a folder
  // that forbids making one, still lets us take part in the locking.
  if (fd < 0 && errno == EACCES) fd = ::open(lockFile.c_str(), O_RDONLY | kLockFileFlags);
  if (fd < 0 && (errno == ENOENT || errno == EACCES)) {
    opened = instead;
    fd = ::open(instead.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) {
    failure_ = Describe(opened, errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    failure_ = opened.string() + " is not a regular file";
    return;
  }
  // flock has no timeout of its own; a holder that never lets go must not
  // hang the program, so poll for a while and then give up.
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      failure_ = Describe(opened, errno);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      failure_ = opened.string() + " is locked by another program";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(fd);
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tavro::prf
