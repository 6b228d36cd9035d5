#include "platform/prf/user_profile.h"

#include <chrono>
#include <string>
#include <system_error>

#include "platform/prf/atomic_file.h"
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

}  // namespace

std::optional<ProfileDocument> UserProfile::read() const {
  std::string text;
  switch (ReadWholeFile(path_, kMaxBytes, text)) {
    case ReadStatus::Ok: return ProfileDocument::Parse(text);
    case ReadStatus::Missing: return ProfileDocument{};
    case ReadStatus::Failed: break;
  }
  return std::nullopt;
}

bool UserProfile::update(const std::function<void(ProfileDocument&)>& change) const {
  std::filesystem::path target = FollowLinks(path_);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return false;

  FileLock lock(target.string() + ".lock", kLockPatience);
  if (!lock.locked()) return false;
  RemoveStaleTemporaries(target);

  std::string before;
  ReadStatus status = ReadWholeFile(target, kMaxBytes, before);
  if (status == ReadStatus::Failed) return false;  // never replace what could not be read
  ProfileDocument doc = ProfileDocument::Parse(before);
  change(doc);
  std::string after = doc.text();
  if (after == before) return true;  // nothing to change (and no empty file to create)
  return ReplaceFile(target, after);
}

std::optional<UserProfile> CurrentUserProfile() {
  if (auto path = UserProfilePath()) return UserProfile(std::move(*path));
  return std::nullopt;
}

}  // namespace tavro::prf
