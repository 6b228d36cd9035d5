// A scratch folder holding the user profile (USER_INI points into it) for
// the duration of one test, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace tavro::prf::testing {

// Gives each test a private folder and profile path, and puts the environment back afterwards. The
// fixture holds a ScopedEnv on USER_INI, so code under test finds the scratch file through the
// environment. ReadFile returns an empty string for a file it cannot open.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  // A copy would restore the variable twice.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  // Empty means the variable was unset, which differs from set to "".
  std::optional<std::string> old_;
};

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavro-prf-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then names the real folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    useProfile(dir_ / "user.ini");
  }
  void TearDown() override {
    env_.reset();
    std::error_code ec;
    // A test may have taken away write permission, which would block the removal.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  void useProfile(const std::filesystem::path& path) {
    // Dropping the old override first makes the new one save the value from before the test.
    env_.reset();
    profile_ = path;
    env_.emplace("USER_INI", path.c_str());
  }

  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& profile() const { return profile_; }
  std::string text() const { return ReadFile(profile_); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path profile_;
  std::optional<ScopedEnv> env_;
};

}  // namespace tavro::prf::testing
