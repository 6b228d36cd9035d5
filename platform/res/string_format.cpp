/*
 * Writes and reads one bundle of strings, each as a length byte and its text.
 */
#include "platform/res/string_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

std::vector<std::uint8_t> EncodeStringBundle(const StringBundle& bundle) {
  ByteWriter out;
  out.u16(bundle.codepage);
  out.u16(bundle.idFirst);
  for (const auto& s : bundle.strings) {
    out.u8(static_cast<std::uint8_t>(s.size()));
    out.text(s.substr(0, 255));
  }
  return out.take();
}

std::optional<StringBundle> ParseStringBundle(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  StringBundle bundle;
  bundle.codepage = in.u16();
  bundle.idFirst = in.u16();
  for (auto& s : bundle.strings) s = in.text(in.u8());
  // Reads are not checked one by one; this single test covers them all. An idFirst of 32 passes,
  // 33 does not.
  if (in.failed() || !in.atEnd() || bundle.idFirst % kStringsPerBundle != 0) return std::nullopt;
  return bundle;
}

}  // namespace tavro::res
