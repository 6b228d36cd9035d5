/*
 * Converts dialog templates between memory and their byte layout. WriteItem and ReadItem handle
 * the frame and the controls alike and must stay in step, field for field. The parser checks the
 * header first, then takes the items from one ByteReader, and returns nullopt rather than a
 * partial template.
 */
#include "platform/res/dialog_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

namespace {

// classAtom, cchClass, style, flCreate, id, x, y, cx, cy, cchText.
constexpr std::size_t kFixedItemBytes = 2 + 2 + 4 + 4 + 2 + 4 * 2 + 2;

void WriteItem(ByteWriter& out, const DialogItem& item) {
  out.u16(item.classAtom);
  // A nonzero atom wins: the class name is then written with length 0, as ReadItem demands.
  const std::string& name = item.classAtom ? std::string() : item.className;
  out.u16(static_cast<std::uint16_t>(name.size()));
  out.text(name);
  out.u32(item.style);
  out.u32(item.createFlags);
  out.u16(item.id);
  for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) out.u16(static_cast<std::uint16_t>(v));
  out.u16(static_cast<std::uint16_t>(item.text.size()));
  out.text(item.text);
}

bool ReadItem(ByteReader& in, DialogItem& item) {
  item.classAtom = in.u16();
  item.className = in.text(in.u16());
  if (item.classAtom != 0 && !item.className.empty()) return false;
  item.style = in.u32();
  item.createFlags = in.u32();
  item.id = in.u16();
  for (std::int16_t* v : {&item.x, &item.y, &item.cx, &item.cy}) *v = static_cast<std::int16_t>(in.u16());
  item.text = in.text(in.u16());
  // Reads past the end gave zeros, so this one check covers the fields above.
  return !in.failed();
}

}  // namespace

std::vector<std::uint8_t> EncodeDialogTemplate(const DialogTemplate& dialog) {
  ByteWriter out;
  out.u16(0);  // cb, patched below
  out.u16(kDialogTemplateVersion);
  out.u16(dialog.codepage);
  out.u16(static_cast<std::uint16_t>(dialog.children.size()));
  WriteItem(out, dialog.frame);
  for (const DialogItem& child : dialog.children) WriteItem(out, child);
  // The size counts cb itself: no controls and a frame without strings give 8 + 24 = 32.
  out.patchU16(0, static_cast<std::uint16_t>(out.size()));
  return out.take();
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  std::uint16_t cb = in.u16();
  std::uint16_t version = in.u16();
  DialogTemplate dialog;
  dialog.codepage = in.u16();
  std::uint16_t count = in.u16();
  if (in.failed() || cb != blob.size() || version != kDialogTemplateVersion) return std::nullopt;
  // Bounds the resize by the bytes present. The frame's bytes are still counted here: 48 left lets
  // a count of 2 pass, and the second control then fails in ReadItem.
  if (count > kMaxDialogItems || count > in.remaining() / kFixedItemBytes) return std::nullopt;
  if (!ReadItem(in, dialog.frame)) return std::nullopt;
  dialog.children.resize(count);
  for (DialogItem& child : dialog.children)
    if (!ReadItem(in, child)) return std::nullopt;
  if (!in.atEnd()) return std::nullopt;
  return dialog;
}

}  // namespace tavro::res
