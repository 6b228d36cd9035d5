/*
 * Converts icon pictures to a byte blob and back. Both directions walk the same fields in the same
 * order, so a change to one needs the matching change in the other. Parsing is all or nothing: a
 * bad size, a short blob or bytes left over give no pictures.
 */
#include "platform/res/picture_format.h"

#include "platform/res/byte_io.h"

namespace tavro::res {

std::vector<std::uint8_t> EncodePictures(std::span<const PictureImage> images) {
  ByteWriter out;
  out.u16(kPictureType);
  out.u16(static_cast<std::uint16_t>(images.size()));
  for (const PictureImage& image : images) {
    out.u16(static_cast<std::uint16_t>(image.cx));
    out.u16(static_cast<std::uint16_t>(image.cy));
    for (std::uint32_t pel : image.argb) out.u32(pel);
  }
  return out.take();
}

std::optional<std::vector<PictureImage>> ParsePictures(std::span<const std::uint8_t> blob) {
  ByteReader in(blob);
  std::uint16_t type = in.u16();
  int count = in.u16();
  if (in.failed() || type != kPictureType || count < 1 || count > kMaxPictureImages) return std::nullopt;
  std::vector<PictureImage> images(static_cast<std::size_t>(count));
  for (PictureImage& image : images) {
    image.cx = in.u16();
    image.cy = in.u16();
    if (in.failed() || image.cx < 1 || image.cy < 1 || image.cx > kMaxPictureSize || image.cy > kMaxPictureSize)
      return std::nullopt;
    std::size_t pels = static_cast<std::size_t>(image.cx) * static_cast<std::size_t>(image.cy);
    // Checked before the resize, so a short blob cannot cause a large allocation: 256 by 256 pels
    // need 262144 bytes still unread.
    if (in.remaining() < 4 * pels) return std::nullopt;
    image.argb.resize(pels);
    for (std::uint32_t& pel : image.argb) pel = in.u32();
  }
  if (in.remaining() != 0) return std::nullopt;
  return images;
}

}  // namespace tavro::res
