// National settings: the 12- or 24-hour clock, leading zeros, the time and
// date separators, the morning and afternoon indicators and the date order.
// Each comes from the "PM_National" settings of the user profile; where a
// key is absent, from the country information, and failing that from the
// built-in values below.
#include "tavro.h"

USHORT f12Hour;
SHORT fLeadingZero;
CHAR szDateSep[2];
CHAR szTimeSep[2];
CHAR szAm[3];
CHAR szPm[3];
SHORT iDateOrder;

static const CHAR szNational[] = "PM_National";

// The country that the built-in defaults assume when there is no country
// information.
#define COUNTRY_DEFAULT 1

// Indicator defaults, used only when "s1159" or "s2359" is absent; every
// country not listed gets empty indicators.
typedef struct _AMPMDEFAULT {
  USHORT usCountry;
  const CHAR* pszAm;
  const CHAR* pszPm;
} AMPMDEFAULT;

static constexpr AMPMDEFAULT aampmdef[] = {
    {1, "AM", "PM"},
    {44, "am", "pm"},
};

static const AMPMDEFAULT* AmPmDefault(USHORT usCountry) {
  static constexpr AMPMDEFAULT ampmdefNone = {0, "", ""};
  for (const AMPMDEFAULT& ampmdef : aampmdef)
    if (ampmdef.usCountry == usCountry) return &ampmdef;
  return &ampmdefNone;
}

// The country information of the current country and code page. FALSE when
// it cannot be read; then the built-in defaults apply.
static BOOL QueryCountryInfo(PCOUNTRYINFO pctryi) {
  COUNTRYCODE ctryc = {0, 0};
  USHORT cbCtryInfo = 0;

  if (DosGetCtryInfo(sizeof(COUNTRYINFO), &ctryc, pctryi, &cbCtryInfo) != 0) return FALSE;
  // The separators are used as strings; make sure each one ends.
  pctryi->szDateSeparator[1] = '\0';
  pctryi->szTimeSeparator[1] = '\0';
  return TRUE;
}

// The date-order rule: "iDate" as set, else the country's date format, else
// month-day-year. The value is returned as read; users treat anything but
// 1 and 2 as 0.
static SHORT QueryDateOrder(BOOL fCtryInfo, const COUNTRYINFO* pctryi) {
  return PrfQueryProfileInt(HINI_USERPROFILE, szNational, "iDate", fCtryInfo ? (SHORT)pctryi->fsDateFmt : 0);
}

SHORT TavroQueryDateOrder(void) {
  COUNTRYINFO ctryi = {};
  BOOL fCtryInfo = QueryCountryInfo(&ctryi);
  return QueryDateOrder(fCtryInfo, &ctryi);
}

void TavroLoadNational(void) {
  COUNTRYINFO ctryi = {};
  BOOL fCtryInfo = QueryCountryInfo(&ctryi);
  USHORT usCountry = fCtryInfo ? ctryi.country : COUNTRY_DEFAULT;
  const AMPMDEFAULT* pampmdef = AmPmDefault(usCountry);

  // "iTime" 0 is the 12-hour clock; every other value the 24-hour clock.
  f12Hour = PrfQueryProfileInt(HINI_USERPROFILE, szNational, "iTime", fCtryInfo ? (SHORT)ctryi.fsTimeFmt : 0) == 0;
  fLeadingZero = PrfQueryProfileInt(HINI_USERPROFILE, szNational, "iLzero", 0);
  PrfQueryProfileString(HINI_USERPROFILE, szNational, "sDate", fCtryInfo ? ctryi.szDateSeparator : "/", szDateSep,
                        sizeof szDateSep);
  PrfQueryProfileString(HINI_USERPROFILE, szNational, "sTime", fCtryInfo ? ctryi.szTimeSeparator : ":", szTimeSep,
                        sizeof szTimeSep);
  PrfQueryProfileString(HINI_USERPROFILE, szNational, "s1159", pampmdef->pszAm, szAm, sizeof szAm);
  PrfQueryProfileString(HINI_USERPROFILE, szNational, "s2359", pampmdef->pszPm, szPm, sizeof szPm);
  iDateOrder = QueryDateOrder(fCtryInfo, &ctryi);
}
