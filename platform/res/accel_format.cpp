/*
 * Turns an accelerator table into its resource blob and back; the parser takes only a blob whose
 * length fits its entry count exactly.
 */
#include "platform/res/accel_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

std::vector<std::uint8_t> EncodeAccelTable(const AccelTable& table) {
  ByteWriter out;
  out.u16(static_cast<std::uint16_t>(table.entries.size()));
  out.u16(table.codepage);
  for (const auto& e : table.entries) {
    out.u16(e.fs);
    out.u16(e.key);
    out.u16(e.cmd);
  }
  return out.take();
}

std::optional<AccelTable> ParseAccelTable(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  std::uint16_t count = in.u16();
  AccelTable table;
  table.codepage = in.u16();
  // The exact match bounds the resize and lets the loop read without further checks: two entries
  // need 12 bytes after the header.
  if (in.failed() || in.remaining() != count * 6u) return std::nullopt;
  table.entries.resize(count);
  for (auto& e : table.entries) {
    e.fs = in.u16();
    e.key = in.u16();
    e.cmd = in.u16();
  }
  return table;
}

}  // namespace tavro::res
