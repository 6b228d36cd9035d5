#include "platform/device/tone.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace tavro::device {
namespace {
constexpr int kRate = 48000;
constexpr int kMilliseconds = 150;
constexpr int kDrainMilliseconds = 100;  // what the sound system still buffers
constexpr double kPitch = 880.0;         // clearly audible, not shrill
constexpr double kVolume = 0.25;
constexpr int kFade = kRate / 200;  // 5 ms ramps keep the edges from clicking

// Whether any sound output can be there. Asking SDL on a machine without
// one makes the sound libraries print errors, which a program that only
// wants to beep must not cause.
bool SoundMayExist() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
  }
  std::ifstream cards("/proc/asound/cards");  // " 0 [PCH ]: ..." per sound card
  std::string line;
  while (std::getline(cards, line))
    if (line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) return true;
  return false;
}

std::vector<std::int16_t> MakeTone() {
  int count = kRate * kMilliseconds / 1000;
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    double ramp = std::min({1.0, double(i) / kFade, double(count - 1 - i) / kFade});
    double wave = std::sin(2 * std::numbers::pi * kPitch * i / kRate);
    samples[i] = static_cast<std::int16_t>(wave * ramp * kVolume * 32767);
  }
  return samples;
}
}  // namespace

bool WarningTone::open() {
  if (device_) return true;
  if (unavailable_) return false;
  if (!SoundMayExist() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts as needed
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return false;
  }
  if (samples_.empty()) samples_ = MakeTone();
  return true;
}

void WarningTone::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void WarningTone::play(std::uint64_t nowMs) {
  if (!open()) return;
  SDL_ClearQueuedAudio(device_);  // a new alarm restarts the tone, never piles up
  SDL_QueueAudio(device_, samples_.data(),
                 static_cast<std::uint32_t>(samples_.size() * sizeof(std::int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  finishedBy_ = nowMs + kMilliseconds + kDrainMilliseconds;
}

}  // namespace tavro::device
