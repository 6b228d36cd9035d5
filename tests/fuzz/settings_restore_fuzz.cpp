// The settings restore from whatever bytes the profile holds under
// "TavroProgram 2.0" / "Preferences": the whole program starts from them on
// the headless device, ticks for a second and across a minute, and is ended
// by the desktop, which saves. Nothing crashes, the save writes a whole
// record that carries the restored settings back, and the other
// applications' entries stay.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "platform/device/headless.h"
#include "platform/platform.h"
#include "tavro.h"

namespace {

constexpr char kOther[] = "[Other]\nkeep=me\n";

// The folder holding the profile, named after the process so that whoever
// ran it can tell it is gone, and removed at exit.
const std::filesystem::path& Profile() {
  static const std::filesystem::path path = [] {
    // Memory-backed where there is such a folder: every save is flushed.
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string dir = (base / ("tavro-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(dir.data())) std::abort();
    static std::filesystem::path folder = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    std::filesystem::path p = folder / "user.ini";
    ::setenv("USER_INI", p.c_str(), 1);
    ::setenv("TAVRO_TIME", "2024-12-31T23:59:58", 1);
    ::setenv("TAVRO_DEVICE", "headless", 1);
    return p;
  }();
  return path;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record's bytes from a "Preferences=hex:..." line of the saved profile.
std::string SavedRecord(const std::string& text) {
  std::size_t at = text.find("Preferences=hex:");
  if (at == std::string::npos) return {};
  std::string bytes;
  for (std::size_t i = at + 16; i + 1 < text.size() && text[i] != '\n'; ++i) {
    if (text[i] == ' ') continue;
    bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    ++i;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFF) return 0;
  const std::filesystem::path& profile = Profile();
  {
    std::ofstream out(profile, std::ios::binary | std::ios::trunc);
    out << kOther;
  }
  // A null value would delete the entry: an empty one is still there.
  std::uint8_t none = 0;
  FUZZ_CHECK(WinWriteProfileData(0, "TavroProgram 2.0", "Preferences", size ? const_cast<std::uint8_t*>(data) : &none,
                                 static_cast<USHORT>(size)));

  // As a fresh process has it.
  prefs = PREFERENCES{};
  hwndTimeDlg = 0;
  auto device = std::make_unique<tavro::device::HeadlessDevice>();
  int idle = 0;
  device->setIdleHook([&idle](tavro::device::HeadlessDevice& d) {
    switch (idle++) {
      case 0: d.advance(1000); break;   // an ordinary second
      case 1: d.advance(60000); break;  // into the next minute, day and year
      default: d.requestTerminate(); break;
    }
    return true;
  });
  tavro::InstallDevice(std::move(device));
  char name[] = "tavro";
  char* argv[] = {name, nullptr};
  FUZZ_CHECK(TavroMain(1, argv) == 0);

  const std::string after = ReadAll(profile);
  FUZZ_CHECK(after.starts_with(kOther));
  const std::string record = SavedRecord(after);
  FUZZ_CHECK(record.size() == sizeof(PREFERENCES));
  // Everything before the frame position is carried back as it was read;
  // bytes the stored value did not cover stay zero. The controls flag is a
  // flag: hiding the controls at start sets it to 1.
  std::string restored(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, offsetof(PREFERENCES, swp)));
  restored.resize(offsetof(PREFERENCES, swp), '\0');
  PREFERENCES read{}, saved{};
  std::memcpy(&read, restored.data(), restored.size());
  std::memcpy(&saved, record.data(), sizeof saved);
  FUZZ_CHECK((read.fControlsHidden != 0) == (saved.fControlsHidden != 0));
  read.fControlsHidden = saved.fControlsHidden;
  FUZZ_CHECK(std::memcmp(&read, &saved, offsetof(PREFERENCES, swp)) == 0);
  return 0;
}
