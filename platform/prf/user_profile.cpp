#include "platform/prf/user_profile.h"

#include <chrono>
#include <string>
#include <system_error>

#include "platform/prf/file_lock.h"
#include "platform/prf/profile_path.h"

namespace tavro::prf {

namespace {

constexpr std::chrono::milliseconds kLockPatience{5000};

// A profile kept as a symbolic link (dotfile managers do that) is written
// through the link, so the link stays a link.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 16; ++hops) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

std::filesystem::path LockFileOf(const std::filesystem::path& file) { return file.string() + ".lock"; }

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
  if (ec) return false;

  FileLock lock(LockFileOf(target), target, kLockPatience);
  if (!lock.locked()) return false;
  opened_ = true;
  RemoveStaleTemporaries(target);

  if (!refresh(target)) return false;  // never replace what could not be read
  std::string before = doc_.text();
  change(doc_);
  std::string after = doc_.text();
  if (after == before) return true;  // nothing to change (and no empty file to create)
  // The reader refuses a file past the limit: such a change is not made,
  // rather than making the whole profile unreadable.
  if (after.size() > kMaxBytes || !ReplaceFile(target, after)) {
    forget();  // doc_ holds the change that did not happen
    return false;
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
