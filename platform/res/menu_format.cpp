/*
 * Encodes and parses menu templates, whose submenus nest inside their parent item. WriteLevel and
 * ReadLevel call themselves for an item with MIS_SUBMENU and pass the same stream along, so a
 * submenu's bytes directly follow its parent's text. The header carries the total size, which the
 * parser checks before it reads a level.
 */
#include "platform/res/menu_format.h"

#include "platform/res/byte_io.h"
#include "pm/win.h"

namespace tavro::res {

namespace {

void WriteLevel(ByteWriter& out, const std::vector<MenuTemplateItem>& items) {
  out.u16(static_cast<std::uint16_t>(items.size()));
  for (const auto& item : items) {
    out.u16(item.style);
    out.u16(item.attribute);
    out.u16(item.id);
    out.u16(static_cast<std::uint16_t>(item.text.size()));
    out.text(item.text);
    // The style bit decides, not the vector: a flagged item with an empty submenu still writes a
    // count of 0, which ReadLevel expects.
    if (item.style & MIS_SUBMENU) WriteLevel(out, item.submenu);
  }
}

bool ReadLevel(ByteReader& in, std::vector<MenuTemplateItem>& items, int depth) {
  // The top level is depth 1, so a ninth level is refused before its count is read; this bounds
  // the recursion.
  if (depth > kMaxMenuDepth) return false;
  std::uint16_t count = in.u16();
  // Each item takes at least eight bytes: a count beyond that is corrupt.
  if (in.failed() || count > in.remaining() / 8) return false;
  items.resize(count);
  for (auto& item : items) {
    item.style = in.u16();
    item.attribute = in.u16();
    item.id = in.u16();
    item.text = in.text(in.u16());
    if (in.failed()) return false;
    if ((item.style & MIS_SUBMENU) && !ReadLevel(in, item.submenu, depth + 1)) return false;
  }
  return !in.failed();
}

}  // namespace

std::vector<std::uint8_t> EncodeMenuTemplate(const MenuTemplate& menu) {
  ByteWriter out;
  out.u16(0);  // cb, patched below
  out.u16(kMenuTemplateVersion);
  out.u16(menu.codepage);
  WriteLevel(out, menu.items);
  // The size includes the header: a menu without items gives 8.
  out.patchU16(0, static_cast<std::uint16_t>(out.size()));
  return out.take();
}

std::optional<MenuTemplate> ParseMenuTemplate(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  std::uint16_t cb = in.u16();
  std::uint16_t version = in.u16();
  MenuTemplate menu;
  menu.codepage = in.u16();
  if (in.failed() || cb != blob.size() || version != kMenuTemplateVersion) return std::nullopt;
  if (!ReadLevel(in, menu.items, 1) || !in.atEnd()) return std::nullopt;
  return menu;
}

}  // namespace tavro::res
