// Dialog templates (resource type Dialog).
//
// Binary layout, little-endian, no padding:
//
//   DialogTemplate  u16 cb          size of the whole template in bytes
//                   u16 version     kDialogTemplateVersion (1)
//                   u16 codepage    code page of the texts (850)
//                   u16 cChildren   controls after the frame
//                   Item            the dialog frame (class WC_FRAME)
//                   Item[cChildren] the controls, in template order, which
//                                   is their order among the frame's
//                                   children and so the tab order
//   Item            u16 classAtom   low word of a public class (WC_BUTTON 3,
//                                   WC_STATIC 5, WC_SCROLLBAR 8, WC_FRAME 1),
//                                   or 0 when a class name follows
//                   u16 cchClass    bytes of the class name (0 unless classAtom is 0)
//                   u8  className[cchClass]
//                   u32 flStyle     WS_* and the class's own style bits
//                   u32 flCreate    FCF_* frame creation flags (frame only, else 0)
//                   u16 id          window id
//                   s16 x, y        lower-left corner in dialog units, relative
//                                   to the parent (the frame: to its own
//                                   parent; a control: to the frame)
//                   s16 cx, cy      size in dialog units
//                   u16 cchText     bytes of text that follow, no terminator
//                   u8  text[cchText]   '~' before a mnemonic; an SS_ICON
//                                       control names its icon as "#id"
//
// A parser accepts nothing after the template's last byte and at most
// kMaxDialogItems controls. It checks the layout, not the values: unknown
// classes and impossible sizes are the dialog manager's to refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::res {

inline constexpr std::uint16_t kDialogTemplateVersion = 1;
inline constexpr std::size_t kMaxDialogItems = 1024;

struct DialogItem {
  std::uint16_t classAtom = 0;  // 0: className names the class
  std::string className;
  std::uint32_t style = 0;
  std::uint32_t createFlags = 0;
  std::uint16_t id = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
};

struct DialogTemplate {
  std::uint16_t codepage = 850;
  DialogItem frame;
  std::vector<DialogItem> children;
};

std::vector<std::uint8_t> EncodeDialogTemplate(const DialogTemplate& dialog);
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> blob);

}  // namespace tavro::res
