// Profile services: the user profile, by application and key.
#pragma once

#include "types.h"

// HINI is a signed LONG, unlike the unsigned table handles, which is why the special profiles can
// be negative numbers.
#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)-1)
#define HINI_SYSTEMPROFILE ((HINI)-2)
#define HINI_USER HINI_USERPROFILE

// pcbValue works both ways: on entry the room at pValue in bytes, on return the length of the
// data.
BOOL APIENTRY WinQueryProfileData(HAB hab, PCSZ pszAppName, PCSZ pszKeyName, PVOID pValue, PUSHORT pcbValue);
BOOL APIENTRY WinWriteProfileData(HAB hab, PCSZ pszAppName, PCSZ pszKeyName, PVOID pValue, USHORT cbValue);
SHORT APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, SHORT sDefault);
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, PCSZ pszDefault, PVOID pBuffer,
                                     ULONG cchBufferMax);
BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszAppName, PCSZ pszKeyName, PCSZ pszData);
