// The profile calls of the PM API on the user profile file.
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/base/error.h"
#include "platform/prf/user_profile.h"
#include "pm/shl.h"
#include "pm/win.h"

namespace {

using tavro::prf::Bytes;
using tavro::prf::CurrentUserProfile;
using tavro::prf::ProfileDocument;

// The user profile is the only one there is; HINI_PROFILE (user and system
// together) finds the same entries.
bool IsUserProfile(HINI hini) { return hini == HINI_USERPROFILE || hini == HINI_PROFILE; }

std::optional<Bytes> QueryValue(PCSZ app, PCSZ key) {
  if (!app || !key) return std::nullopt;
  auto* profile = CurrentUserProfile();
  if (!profile) return std::nullopt;
  const ProfileDocument* doc = profile->read();
  if (!doc) return std::nullopt;
  return doc->find(app, key);
}

// A string value ends at its first null; binary data without one is taken whole.
std::string_view AsText(const Bytes& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return text.substr(0, text.find('\0'));
}

// Decimal with an optional sign, surrounding blanks allowed. Values from
// 32768 to 65535 are unsigned 16-bit numbers and come back as their signed
// reading; anything further out is not a 16-bit number.
std::optional<SHORT> ParseShort(std::string_view text) {
  text = tavro::prf::Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 65535) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768) return std::nullopt;
  return static_cast<SHORT>(static_cast<USHORT>(value));
}

BOOL WriteEntry(PCSZ app, PCSZ key, const std::optional<std::string>& encoded) {
  if (!app || !ProfileDocument::IsWritableApplication(app) || (key && !ProfileDocument::IsWritableKey(key))) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* profile = CurrentUserProfile();
  bool ok = profile && profile->update([&](ProfileDocument& doc) {
    if (!key) {
      doc.removeApplication(app);
    } else if (!encoded) {
      doc.remove(app, key);
    } else {
      doc.set(app, key, *encoded);
    }
  });
  if (!ok) tavro::SetLastError(PMERR_FILE_ERROR);
  return ok ? TRUE : FALSE;
}

}  // namespace

BOOL APIENTRY WinQueryProfileData(HAB, PCSZ pszAppName, PCSZ pszKeyName, PVOID pValue, PUSHORT pcbValue) {
  if (!pcbValue) {
    tavro::SetLastError(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  auto value = QueryValue(pszAppName, pszKeyName);
  if (!value) return FALSE;
  // Without a buffer the call tells the value's size.
  std::size_t n = pValue ? std::min<std::size_t>(*pcbValue, value->size()) : std::min<std::size_t>(0xFFFF, value->size());
  if (pValue && n > 0) std::memcpy(pValue, value->data(), n);
  *pcbValue = static_cast<USHORT>(n);
  return TRUE;
}

// A null value deletes the key; a null key deletes the application's entries.
BOOL APIENTRY WinWriteProfileData(HAB, PCSZ pszAppName, PCSZ pszKeyName, PVOID pValue, USHORT cbValue) {
  std::optional<std::string> encoded;
  if (pValue) encoded = tavro::prf::EncodeBinary({static_cast<const std::uint8_t*>(pValue), cbValue});
  return WriteEntry(pszAppName, pszKeyName, encoded);
}

SHORT APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, SHORT sDefault) {
  if (!IsUserProfile(hini)) return sDefault;
  auto value = QueryValue(pszAppName, pszKeyName);
  if (!value) return sDefault;
  return ParseShort(AsText(*value)).value_or(sDefault);
}

ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, PCSZ pszDefault, PVOID pBuffer,
                                     ULONG cchBufferMax) {
  if (!pBuffer || cchBufferMax == 0) return 0;
  std::optional<Bytes> value;
  if (IsUserProfile(hini)) value = QueryValue(pszAppName, pszKeyName);
  std::string_view text = value ? AsText(*value) : std::string_view(pszDefault ? pszDefault : "");
  std::size_t n = std::min<std::size_t>(text.size(), cchBufferMax - 1);
  auto* out = static_cast<char*>(pBuffer);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<ULONG>(n + 1);
}

// A null string deletes the key; a null key deletes the application's entries.
BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, PCSZ pszData) {
  if (!IsUserProfile(hini)) {
    tavro::SetLastError(PMERR_INVALID_INI_FILE_HANDLE);
    return FALSE;
  }
  std::optional<std::string> encoded;
  if (pszData) encoded = tavro::prf::EncodeString(pszData);
  return WriteEntry(pszAppName, pszKeyName, encoded);
}
