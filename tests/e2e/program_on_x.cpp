/*
 * Gives each test its own server and profile folder, and hands the program's start and stop to the
 * support functions through pid_.
 */
#include "e2e/program_on_x.h"

#include <stdlib.h>

namespace tavro::test {

void ProgramOnX::SetUp() {
  server_ = std::make_unique<XServer>(wm_);
  ASSERT_TRUE(server_->ok()) << server_->error();
  screen_ = QueryScreenSize(display());
  std::string folder = (std::filesystem::temp_directory_path() / "tavro-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so dir_ can only be taken from the string afterwards.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  dir_ = folder;
  ini_ = dir_ / "user.ini";
}

void ProgramOnX::TearDown() {
  StopProgram(pid_);
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void ProgramOnX::start(const std::string& time, const Environment& more, const std::vector<std::string>& launcher) {
  Environment environment = {{"TAVRO_DEVICE", "x11"}, {"USER_INI", ini_.string()}, {"TAVRO_TIME", time}};
  // TAVRO_TIME is the last entry at this point; without a value, StartProgram unsets it. Appending
  // the caller's settings afterwards lets them override all three.
  if (time.empty()) environment.back().second.reset();
  environment.insert(environment.end(), more.begin(), more.end());
  pid_ = StartProgram(display(), environment, launcher);
  ASSERT_GE(pid_, 0);
}

ScreenImage ProgramOnX::area(int x, int y, int width, int height) {
  ScreenImage image;
  EXPECT_TRUE(ReadScreen(display(), x, y, width, height, image));
  return image;
}

}  // namespace tavro::test
