// The profile document: any text parses, writes back unchanged, and one
// change made to it (set, remove a key, remove an application) does what
// it says and nothing more: every other application's entries read as
// before, every line the change does not name stays, and the text written
// reads back as the document that wrote it.
//
// Input: one operation byte, then application, key and value, each ended by
// a null byte, then the document's text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/prf/profile_document.h"

namespace {

using tavro::prf::Bytes;
using tavro::prf::ProfileDocument;
using tavro::prf::Trim;

enum class Op { SetBinary, SetString, Remove, RemoveApplication };

struct Input {
  Op op = Op::SetBinary;
  std::string app, key, value;
  std::string_view text;
};

Input Split(std::string_view data) {
  Input in;
  if (data.empty()) return in;
  in.op = static_cast<Op>(static_cast<unsigned char>(data.front()) % 4);
  data.remove_prefix(1);
  for (std::string* field : {&in.app, &in.key, &in.value}) {
    std::size_t end = data.find('\0');
    *field = std::string(data.substr(0, end));
    data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
  }
  in.text = data;
  return in;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  }
  return lines;
}

std::string_view Bare(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return Trim(line);
}

// The key a line would be an entry for, if it is one.
std::optional<std::string_view> KeyOf(std::string_view line) {
  std::string_view bare = Bare(line);
  std::size_t eq = bare.find('=');
  if (eq == std::string_view::npos || bare.starts_with('[')) return std::nullopt;
  return Trim(bare.substr(0, eq));
}

// The application a line would be the header of, if it is one.
std::optional<std::string_view> HeaderOf(std::string_view line) {
  std::string_view bare = Bare(line);
  if (bare.size() < 2 || bare.front() != '[' || bare.back() != ']') return std::nullopt;
  return Trim(bare.substr(1, bare.size() - 2));
}

// Names to look up: those the text seems to hold, and the operation's own.
struct Probes {
  std::vector<std::string> apps, keys;
};

Probes Collect(const Input& in) {
  Probes p{{in.app}, {in.key}};
  for (std::string_view line : Lines(in.text)) {
    if (auto app = HeaderOf(line); app && p.apps.size() < 8) p.apps.emplace_back(*app);
    if (auto key = KeyOf(line); key && p.keys.size() < 8) p.keys.emplace_back(*key);
  }
  return p;
}

// Whether every line of `before` that must stay is found in `after`, in
// order.
template <typename MustStay>
bool Kept(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after, MustStay mustStay) {
  std::size_t j = 0;
  for (std::string_view line : before) {
    if (!mustStay(line)) continue;
    while (j < after.size() && after[j] != line) ++j;
    if (j == after.size()) return false;
    ++j;
  }
  return true;
}

// Whether `after` is `before` with at most one line replaced, or one or two
// lines added, all in one place.
bool ChangedInOnePlace(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  return before.size() - head - tail <= 1 && after.size() - head - tail <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input in = Split({reinterpret_cast<const char*>(data), size});
  ProfileDocument doc = ProfileDocument::Parse(in.text);

  // Written back unchanged (with a final line break).
  std::string expected(in.text);
  if (!expected.empty() && !expected.ends_with('\n')) expected.push_back('\n');
  FUZZ_CHECK(doc.text() == expected);

  const Probes probes = Collect(in);
  std::vector<std::optional<Bytes>> before;
  for (const auto& app : probes.apps)
    for (const auto& key : probes.keys) before.push_back(doc.find(app, key));

  const bool appOk = ProfileDocument::IsWritableApplication(in.app);
  const bool keyOk = ProfileDocument::IsWritableKey(in.key);
  std::optional<Bytes> expectedValue;
  switch (in.op) {
    case Op::SetBinary:
    case Op::SetString: {
      if (!appOk || !keyOk) return 0;
      std::string encoded;
      if (in.op == Op::SetBinary) {
        expectedValue = Bytes(in.value.begin(), in.value.end());
        encoded = tavro::prf::EncodeBinary(*expectedValue);
      } else {
        expectedValue = Bytes(in.value.begin(), in.value.end());
        expectedValue->push_back(0);
        encoded = tavro::prf::EncodeString(in.value);
      }
      doc.set(in.app, in.key, encoded);
      break;
    }
    case Op::Remove:
      if (!appOk || !keyOk) return 0;
      doc.remove(in.app, in.key);
      break;
    case Op::RemoveApplication:
      if (!appOk) return 0;
      doc.removeApplication(in.app);
      break;
  }

  // The text reads back as the document that wrote it.
  const std::string after = doc.text();
  const ProfileDocument reread = ProfileDocument::Parse(after);
  FUZZ_CHECK(reread.text() == after);
  std::size_t i = 0;
  for (const auto& app : probes.apps) {
    for (const auto& key : probes.keys) {
      std::optional<Bytes> now = doc.find(app, key);
      FUZZ_CHECK(reread.find(app, key) == now);
      const bool named = app == in.app && (in.op == Op::RemoveApplication || key == in.key);
      if (!named) {
        FUZZ_CHECK(now == before[i]);  // everybody else's entries are untouched
      } else if (in.op == Op::Remove || in.op == Op::RemoveApplication) {
        FUZZ_CHECK(!now);
      } else {
        FUZZ_CHECK(now == expectedValue);
      }
      ++i;
    }
  }

  // Lines the change does not name stay where they were.
  const auto oldLines = Lines(expected);
  const auto newLines = Lines(after);
  switch (in.op) {
    case Op::SetBinary:
    case Op::SetString:
      FUZZ_CHECK(ChangedInOnePlace(oldLines, newLines));
      break;
    case Op::Remove:
      FUZZ_CHECK(Kept(oldLines, newLines, [&](std::string_view l) { return KeyOf(l) != std::string_view(in.key); }));
      break;
    case Op::RemoveApplication:
      FUZZ_CHECK(Kept(oldLines, newLines,
                      [&](std::string_view l) {
                        return !KeyOf(l) && !Bare(l).empty() && HeaderOf(l) != std::string_view(in.app);
                      }));
      break;
  }
  return 0;
}
