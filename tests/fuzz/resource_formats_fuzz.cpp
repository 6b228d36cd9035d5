// The decoders of the resource formats: any blob is decoded or refused
// without harm, and what is decoded encodes to a blob that decodes to the
// same thing. The first byte chooses the format: 0xF0 and above a dialog
// template, 0xE0 to 0xEF an icon's pictures, else one of the others by its
// remainder.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/res/accel_format.h"
#include "platform/res/dialog_format.h"
#include "platform/res/help_format.h"
#include "platform/res/icon_format.h"
#include "platform/res/menu_format.h"
#include "platform/res/picture_format.h"
#include "platform/res/string_format.h"

namespace {

using Blob = std::span<const std::uint8_t>;

template <typename Parse, typename Encode>
void RoundTrip(Blob blob, Parse parse, Encode encode) {
  auto decoded = parse(blob);
  if (!decoded) return;
  const std::vector<std::uint8_t> once = encode(*decoded);
  auto again = parse(Blob(once));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(encode(*again) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  namespace res = tavro::res;
  Blob blob(data + 1, size - 1);
  switch (data[0] >= 0xF0 ? 6 : data[0] >= 0xE0 ? 7 : data[0] % 6) {
    case 0: RoundTrip(blob, res::ParseMenuTemplate, res::EncodeMenuTemplate); break;
    case 1: RoundTrip(blob, res::ParseAccelTable, res::EncodeAccelTable); break;
    case 2: RoundTrip(blob, res::ParseStringBundle, res::EncodeStringBundle); break;
    case 3: RoundTrip(blob, res::ParseIcon, res::EncodeIcon); break;
    case 4: RoundTrip(blob, res::ParseHelpTable, res::EncodeHelpTable); break;
    case 5: RoundTrip(blob, res::ParseHelpSubTable, res::EncodeHelpSubTable); break;
    case 6: RoundTrip(blob, res::ParseDialogTemplate, res::EncodeDialogTemplate); break;
    case 7: RoundTrip(blob, res::ParsePictures, res::EncodePictures); break;
  }
  return 0;
}
