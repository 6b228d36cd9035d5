#include "platform/prf/user_profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/prf/file_lock.h"
#include "platform/prf/profile_path.h"
#include "platform/res/catalogue.h"

namespace tavro::prf {

namespace {

constexpr std::chrono::milliseconds kLockPatience{5000};

constexpr int kMaxLinkHops = 16;

// A profile kept as a symbolic link (dotfile managers do that) is written
// through the link, so the link stays a link. A longer chain than any
// dotfile manager makes ends at a link, which no save replaces.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  std::error_code ec;
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

std::filesystem::path LockFileOf(const std::filesystem::path& file) { return file.string() + ".lock"; }

std::string MaxSizeText() {
  return res::Filled(res::Tr("profile", "%s MB, the most a profile may hold"), {std::to_string(UserProfile::kMaxBytes >> 20)});
}

// Why the profile cannot be read, for a save that is not made because of it.
std::string WhyUnreadable(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return std::strerror(errno);
  using res::Tr;
  if (S_ISLNK(st.st_mode))
    return res::Filled(Tr("profile", "it is a chain of more than %s symbolic links"), {std::to_string(kMaxLinkHops)});
  if (S_ISDIR(st.st_mode)) return Tr("profile", "it is a folder");
  if (!S_ISREG(st.st_mode)) return Tr("profile", "it is not a regular file");
  if (static_cast<std::size_t>(st.st_size) > UserProfile::kMaxBytes)
    return res::Filled(Tr("profile", "it is larger than %s"), {MaxSizeText()});
  return Tr("profile", "it cannot be read");
}

// A save that does not happen loses the settings of the run: the user hears
// of it, once for each save.
bool SayNotSaved(const std::filesystem::path& file, const std::string& why) {
  std::fprintf(stderr, "tavro: %s\n",
               res::Filled(res::Tr("profile", "the settings were not saved to %s: %s"), {file.string(), why}).c_str());
  return false;
}

}  // namespace

void UserProfile::clearStaleTemporaries(const std::filesystem::path& file) {
  if (opened_) return;
  opened_ = true;
  if (!HasStaleTemporaries(file)) return;  // the usual case: no lock file made by a read
  // A temporary file is stale only while nobody holds the lock: a writer at
  // work right now is not disturbed.
  FileLock lock(LockFileOf(file), file, std::chrono::milliseconds(0));
  if (lock.locked()) RemoveStaleTemporaries(file);
}

bool UserProfile::refresh(const std::filesystem::path& file) {
  FileIdentity now;
  switch (IdentifyFile(file, now)) {
    case ReadStatus::Missing:
      doc_ = ProfileDocument{};
      forget();
      return true;
    case ReadStatus::Failed: forget(); return false;
    case ReadStatus::Ok:
      if (identity_ == now) return true;
      break;
  }
  std::string text;
  FileIdentity read;
  switch (ReadWholeFile(file, kMaxBytes, text, &read)) {
    case ReadStatus::Ok:
      doc_ = ProfileDocument::Parse(text);
      identity_ = read;
      return true;
    case ReadStatus::Missing:
      doc_ = ProfileDocument{};
      forget();
      return true;
    case ReadStatus::Failed: break;
  }
  forget();
  return false;
}

const ProfileDocument* UserProfile::read() {
  clearStaleTemporaries(FollowLinks(path_));
  return refresh(path_) ? &doc_ : nullptr;
}

bool UserProfile::update(const std::function<void(ProfileDocument&)>& change) {
  std::filesystem::path target = FollowLinks(path_);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return SayNotSaved(target, "its folder cannot be made: " + ec.message());

  FileLock lock(LockFileOf(target), target, kLockPatience);
  if (!lock.locked()) return SayNotSaved(target, lock.failure());
  opened_ = true;
  RemoveStaleTemporaries(target);

  // Never replace what could not be read.
  if (!refresh(target)) return SayNotSaved(target, WhyUnreadable(target));
  std::string before = doc_.text();
  change(doc_);
  std::string after = doc_.text();
  if (after == before) return true;  // nothing to change (and no empty file to create)
  // The reader refuses a file past the limit: such a change is not made,
  // rather than making the whole profile unreadable.
  std::string why;
  if (after.size() > kMaxBytes) {
    why = res::Filled(res::Tr("profile", "the change would make it larger than %s"), {MaxSizeText()});
  } else if (std::error_code failed = ReplaceFile(target, after)) {
    why = failed.message();
  }
  if (!why.empty()) {
    forget();  // doc_ holds the change that did not happen
    return SayNotSaved(target, why);
  }
  FileIdentity written;
  if (IdentifyFile(target, written) == ReadStatus::Ok) {
    identity_ = written;
  } else {
    forget();
  }
  return true;
}

UserProfile* CurrentUserProfile() {
  static std::optional<UserProfile> current;
  auto path = UserProfilePath();
  if (!path) return nullptr;
  if (!current || current->path() != *path) current.emplace(std::move(*path));
  return &*current;
}

}  // namespace tavro::prf
