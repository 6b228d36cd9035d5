/*
 * Encodes and parses the two help tables, each a short header followed by entries of 16-bit words.
 * Main table entries are three words wide, while a sub-table states its own width. Both parsers
 * match the remaining length against the count before they allocate, so the entry loops cannot run
 * short.
 */
#include "platform/res/help_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

std::vector<std::uint8_t> EncodeHelpTable(const HelpTable& table) {
  ByteWriter out;
  out.u16(table.codepage);
  out.u16(static_cast<std::uint16_t>(table.items.size()));
  for (const auto& item : table.items) {
    out.u16(item.idAppWindow);
    out.u16(item.idSubTable);
    out.u16(item.idExtPanel);
  }
  return out.take();
}

std::optional<HelpTable> ParseHelpTable(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  HelpTable table;
  table.codepage = in.u16();
  std::uint16_t count = in.u16();
  if (in.failed() || in.remaining() != count * 6u) return std::nullopt;
  table.items.resize(count);
  // Braced initializers are evaluated left to right, so the words land in file order.
  for (auto& item : table.items) item = {in.u16(), in.u16(), in.u16()};
  return table;
}

std::vector<std::uint8_t> EncodeHelpSubTable(const HelpSubTable& table) {
  ByteWriter out;
  out.u16(table.codepage);
  out.u16(2);
  out.u16(static_cast<std::uint16_t>(table.items.size()));
  for (const auto& item : table.items) {
    out.u16(item.idItem);
    out.u16(item.idPanel);
  }
  return out.take();
}

std::optional<HelpSubTable> ParseHelpSubTable(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  HelpSubTable table;
  table.codepage = in.u16();
  std::uint16_t wordsPerEntry = in.u16();
  std::uint16_t count = in.u16();
  // Widths above 2 are accepted: 4 entries of 3 words need 4 * 3 * 2 = 24 bytes.
  if (in.failed() || wordsPerEntry < 2 || in.remaining() != std::size_t{count} * wordsPerEntry * 2u) return std::nullopt;
  table.items.resize(count);
  for (auto& item : table.items) {
    item = {in.u16(), in.u16()};
    // Extra words must still be consumed, or the next entry would start inside this one.
    for (int extra = 2; extra < wordsPerEntry; ++extra) in.u16();  // words a newer writer may add
  }
  return table;
}

}  // namespace tavro::res
