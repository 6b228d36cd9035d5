// The value codec of the profile file: any text decodes or is refused
// without harm, and whatever the writers encode reads back as itself, on
// one line.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/prf/profile_value.h"

using tavro::prf::Bytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)tavro::prf::DecodeValue(text);

  auto onOneLine = [](std::string_view encoded) { return encoded.find_first_of("\r\n") == std::string_view::npos; };

  const Bytes bytes(data, data + size);
  std::string binary = tavro::prf::EncodeBinary(bytes);
  FUZZ_CHECK(onOneLine(binary));
  FUZZ_CHECK(tavro::prf::DecodeValue(binary) == bytes);

  std::string_view string = text.substr(0, text.find('\0'));
  std::string encoded = tavro::prf::EncodeString(string);
  FUZZ_CHECK(onOneLine(encoded));
  Bytes withNull(string.begin(), string.end());
  withNull.push_back(0);
  FUZZ_CHECK(tavro::prf::DecodeValue(encoded) == withNull);
  return 0;
}
