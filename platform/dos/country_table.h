// Territories of POSIX locale names and their country codes (the
// international telephone codes), with a locale to ask for a country by its
// code.
#pragma once

#include <string_view>

namespace tavro::dos {

struct Territory {
  std::string_view territory;  // ISO 3166 code as in locale names ("US")
  unsigned short country;      // telephone country code (1, 44, 49, ...)
  std::string_view locale;     // the locale that speaks for the country
};

// The first entry of a code speaks for it when a country is asked for by code.
inline constexpr Territory kTerritories[] = {
    {"US", 1, "en_US"},    {"CA", 1, "en_CA"},    {"RU", 7, "ru_RU"},    {"KZ", 7, "kk_KZ"},
    {"EG", 20, "ar_EG"},   {"ZA", 27, "en_ZA"},   {"GR", 30, "el_GR"},   {"NL", 31, "nl_NL"},
    {"BE", 32, "nl_BE"},   {"FR", 33, "fr_FR"},   {"ES", 34, "es_ES"},   {"HU", 36, "hu_HU"},
    {"IT", 39, "it_IT"},   {"RO", 40, "ro_RO"},   {"CH", 41, "de_CH"},   {"AT", 43, "de_AT"},
    {"GB", 44, "en_GB"},   {"DK", 45, "da_DK"},   {"SE", 46, "sv_SE"},   {"NO", 47, "nb_NO"},
    {"PL", 48, "pl_PL"},   {"DE", 49, "de_DE"},   {"PE", 51, "es_PE"},   {"MX", 52, "es_MX"},
    {"AR", 54, "es_AR"},   {"BR", 55, "pt_BR"},   {"CL", 56, "es_CL"},   {"CO", 57, "es_CO"},
    {"VE", 58, "es_VE"},   {"MY", 60, "ms_MY"},   {"AU", 61, "en_AU"},   {"ID", 62, "id_ID"},
    {"PH", 63, "en_PH"},   {"NZ", 64, "en_NZ"},   {"SG", 65, "en_SG"},   {"TH", 66, "th_TH"},
    {"JP", 81, "ja_JP"},   {"KR", 82, "ko_KR"},   {"VN", 84, "vi_VN"},   {"CN", 86, "zh_CN"},
    {"TR", 90, "tr_TR"},   {"IN", 91, "hi_IN"},   {"PK", 92, "ur_PK"},   {"IR", 98, "fa_IR"},
    {"MA", 212, "ar_MA"},  {"DZ", 213, "ar_DZ"},  {"TN", 216, "ar_TN"},  {"NG", 234, "en_NG"},
    {"KE", 254, "sw_KE"},  {"PT", 351, "pt_PT"},  {"LU", 352, "fr_LU"},  {"IE", 353, "en_IE"},
    {"IS", 354, "is_IS"},  {"AL", 355, "sq_AL"},  {"MT", 356, "mt_MT"},  {"CY", 357, "el_CY"},
    {"FI", 358, "fi_FI"},  {"BG", 359, "bg_BG"},  {"LT", 370, "lt_LT"},  {"LV", 371, "lv_LV"},
    {"EE", 372, "et_EE"},  {"BY", 375, "be_BY"},  {"UA", 380, "uk_UA"},  {"RS", 381, "sr_RS"},
    {"HR", 385, "hr_HR"},  {"SI", 386, "sl_SI"},  {"BA", 387, "bs_BA"},  {"MK", 389, "mk_MK"},
    {"CZ", 420, "cs_CZ"},  {"SK", 421, "sk_SK"},  {"HK", 852, "zh_HK"},  {"TW", 886, "zh_TW"},
    {"LB", 961, "ar_LB"},  {"JO", 962, "ar_JO"},  {"SA", 966, "ar_SA"},  {"AE", 971, "ar_AE"},
    {"IL", 972, "he_IL"},
};

inline const Territory* FindTerritory(std::string_view territory) {
  for (const Territory& t : kTerritories)
    if (t.territory == territory) return &t;
  return nullptr;
}

inline const Territory* FindCountry(unsigned short country) {
  for (const Territory& t : kTerritories)
    if (t.country == country) return &t;
  return nullptr;
}

}  // namespace tavro::dos
