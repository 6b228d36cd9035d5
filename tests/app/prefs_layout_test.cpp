// The settings record is stored as it lies in memory: its layout is the
// profile format, so every field must sit at its offset.
#include <gtest/gtest.h>

#include <cstddef>

#include "tavro.h"

namespace {

struct Field {
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::size_t expectedOffset;
  std::size_t expectedSize;
};

#define FIELD(member, off, sz) \
  Field { #member, offsetof(PREFERENCES, member), sizeof(PREFERENCES::member), off, sz }
#define SWP_FIELD(member, off, sz) \
  Field { "swp." #member, offsetof(PREFERENCES, swp) + offsetof(SWP, member), sizeof(SWP::member), off, sz }

TEST(PreferencesLayout, FortySixBytesWithEveryFieldAtItsOffset) {
  const Field fields[] = {
      FIELD(usMajorTickPref, 0, 2),  FIELD(usMinorTickPref, 2, 2), FIELD(clrBackground, 4, 4),
      FIELD(clrFace, 8, 4),          FIELD(clrTickMarks, 12, 4),   FIELD(clrMinuteHand, 16, 4),
      FIELD(ulReserved, 20, 4),      FIELD(fControlsHidden, 24, 2), FIELD(usDispMode, 26, 2),
      FIELD(swp, 28, 18),            SWP_FIELD(fs, 28, 2),          SWP_FIELD(cy, 30, 2),
      SWP_FIELD(cx, 32, 2),          SWP_FIELD(y, 34, 2),           SWP_FIELD(x, 36, 2),
      SWP_FIELD(hwndInsertBehind, 38, 4), SWP_FIELD(hwnd, 42, 4),
  };
  for (const auto& f : fields) {
    EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
    EXPECT_EQ(f.size, f.expectedSize) << f.name;
  }
  EXPECT_EQ(sizeof(PREFERENCES), 46u);
}

// Stored little-endian: the bytes of a record with known values.
TEST(PreferencesLayout, LittleEndianBytes) {
  PREFERENCES p{};
  p.usMajorTickPref = 0x0102;
  p.clrBackground = -2;
  p.swp.x = -3;
  p.swp.hwnd = 0x0A0B0C0D;
  const auto* b = reinterpret_cast<const unsigned char*>(&p);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[4], 0xFE);
  EXPECT_EQ(b[7], 0xFF);
  EXPECT_EQ(b[36], 0xFD);
  EXPECT_EQ(b[37], 0xFF);
  EXPECT_EQ(b[42], 0x0D);
  EXPECT_EQ(b[45], 0x0A);
}

}  // namespace
