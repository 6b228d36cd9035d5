// The warning alarm: a short tone through SDL audio when an output device
// opens, silence otherwise (a desktop without sound simply stays quiet;
// nothing is reported). An open SDL audio device keeps a thread feeding the
// sound system even when paused, so the device is opened for each tone and
// closed once it has played: the owner calls settle() when finishedBy()
// is reached.
#pragma once

#include <cstdint>
#include <vector>

namespace tavro::device {

class WarningTone {
 public:
  WarningTone() = default;
  ~WarningTone() { close(); }
  WarningTone(const WarningTone&) = delete;
  WarningTone& operator=(const WarningTone&) = delete;

  void play(std::uint64_t nowMs);
  // When the tone now playing is over (0 when none is playing).
  std::uint64_t finishedBy() const { return device_ ? finishedBy_ : 0; }
  void settle(std::uint64_t nowMs) {
    if (device_ && nowMs >= finishedBy_) close();
  }

 private:
  bool open();
  void close();

  bool unavailable_ = false;  // no sound here: do not try again at every alarm
  std::uint32_t device_ = 0;
  std::uint64_t finishedBy_ = 0;
  std::vector<std::int16_t> samples_;
};

}  // namespace tavro::device
