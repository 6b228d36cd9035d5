// Kernel and national-language services: date and time, country information.
#pragma once

#include "types.h"

#define NO_ERROR 0
#define ERROR_INVALID_PARAMETER 87
#define ERROR_TS_DATETIME 1345
#define ERROR_NLS_NO_COUNTRY_FILE 396
#define ERROR_NLS_NO_CTRY_CODE 397
#define ERROR_NLS_TABLE_TRUNCATED 398
#define ERROR_ACCESS_DENIED 5

#pragma pack(push, 1)
typedef struct _DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;  // minutes from UTC, PM style: positive west of Greenwich
  UCHAR weekday;   // 0 Sunday to 6 Saturday
} DATETIME;
typedef DATETIME* PDATETIME;
static_assert(sizeof(DATETIME) == 11, "DATETIME is 11 bytes");

typedef struct _COUNTRYCODE {
  USHORT country;
  USHORT codepage;
} COUNTRYCODE;
typedef COUNTRYCODE* PCOUNTRYCODE;

// Date formats: 0 month-day-year, 1 day-month-year, 2 year-month-day.
// Time formats: 0 12-hour clock, 1 24-hour clock.
typedef struct _COUNTRYINFO {
  USHORT country;
  USHORT codepage;
  USHORT fsDateFmt;
  CHAR szCurrency[5];
  CHAR szThousandsSeparator[2];
  CHAR szDecimal[2];
  CHAR szDateSeparator[2];
  CHAR szTimeSeparator[2];
  UCHAR fsCurrencyFmt;
  UCHAR cDecimalPlace;
  UCHAR fsTimeFmt;
  USHORT abReserved1[2];
  CHAR szDataSeparator[2];
  USHORT abReserved2[5];
} COUNTRYINFO;
typedef COUNTRYINFO* PCOUNTRYINFO;
static_assert(sizeof(COUNTRYINFO) == 38, "COUNTRYINFO is 38 bytes");
#pragma pack(pop)

USHORT APIENTRY DosGetDateTime(PDATETIME pdatetime);
USHORT APIENTRY DosSetDateTime(PDATETIME pdatetime);
USHORT APIENTRY DosGetCtryInfo(USHORT cbBuf, PCOUNTRYCODE pctryc, PCOUNTRYINFO pctryi, PUSHORT pcbCtryInfo);
// The date written out in full as the user's locale (LC_ALL, LC_TIME, LANG)
// names it, weekday and month in words ("Tuesday 22 December 2026"), in the
// order of the user's language and the code page of window text, for words
// a screen reader speaks. Uses day,
// month, year and weekday of the record. Returns NO_ERROR, or
// ERROR_INVALID_PARAMETER for a bad record or a buffer too small (then
// nothing is written).
USHORT APIENTRY DosQueryLongDate(PDATETIME pdatetime, USHORT cbBuf, PSZ pszDate);
