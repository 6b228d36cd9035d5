// Basic types, handles, records and conversion macros of the PM API.
#pragma once

#include <cstddef>
#include <cstdint>

#define EXPENTRY
#define APIENTRY

typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef void VOID;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef char* PCH;
typedef BYTE* PBYTE;
typedef SHORT* PSHORT;
typedef USHORT* PUSHORT;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef BOOL* PBOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULLHANDLE
#define NULLHANDLE 0
#endif

// Every handle is a 32-bit value: a table index plus a generation, so a stale
// handle is detected instead of dereferenced.
typedef ULONG LHANDLE;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HWND;
typedef LHANDLE HPS;
typedef LHANDLE HDC;
typedef LHANDLE HMODULE;
typedef LHANDLE HSWITCH;
typedef LHANDLE HPOINTER;
typedef LHANDLE HPROGRAM;
typedef LONG HINI;
typedef HWND* PHWND;
typedef USHORT PID;
typedef USHORT TID;
typedef PID* PPID;
typedef TID* PTID;
typedef ULONG ERRORID;

// Message parameters and results are pointer-wide so that a parameter can
// carry an address on a 64-bit host; the 16- and 32-bit accessors below only
// ever look at the low 32 bits.
typedef void* MPARAM;
typedef void* MRESULT;
typedef MPARAM* PMPARAM;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(std::uintptr_t)(ULONG)(hwnd))
#define MPFROMCHAR(ch) ((MPARAM)(std::uintptr_t)(USHORT)(UCHAR)(ch))
#define MPFROMSHORT(s) ((MPARAM)(std::uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(std::uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MPFROMSH2CH(s, uch1, uch2) MPFROM2SHORT((s), ((USHORT)(UCHAR)(uch1)) | (((USHORT)(UCHAR)(uch2)) << 8))
#define MPFROMLONG(l) ((MPARAM)(std::uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(std::uintptr_t)(mp))
#define LONGFROMMP(mp) ((LONG)(ULONG)(std::uintptr_t)(mp))
#define ULONGFROMMP(mp) ((ULONG)(std::uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(std::uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)(((ULONG)(std::uintptr_t)(mp)) >> 16))
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG)(std::uintptr_t)(mp))
#define CHAR2FROMMP(mp) ((UCHAR)(((ULONG)(std::uintptr_t)(mp)) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)(((ULONG)(std::uintptr_t)(mp)) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)(((ULONG)(std::uintptr_t)(mp)) >> 24))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(std::uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(std::uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MRFROMLONG(l) ((MRESULT)(std::uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(std::uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)(((ULONG)(std::uintptr_t)(mr)) >> 16))
#define LONGFROMMR(mr) ((LONG)(ULONG)(std::uintptr_t)(mr))

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | (((ULONG)(USHORT)(h)) << 16)))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) ((USHORT)(((UCHAR)(l)) | (((USHORT)(UCHAR)(h)) << 8)))
#define MAKESHORT(l, h) ((SHORT)MAKEUSHORT(l, h))
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w)) >> 8))
#define LOUSHORT(l) ((USHORT)(ULONG)(l))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))

// FIXED: signed 16.16 fixed point; 65536 is 1.0.
typedef LONG FIXED;
typedef FIXED* PFIXED;
#define MAKEFIXED(intpart, fractpart) ((FIXED)(((ULONG)(USHORT)(intpart) << 16) | (USHORT)(fractpart)))
#define FIXEDINT(fx) ((SHORT)((fx) >> 16))
#define FIXEDFRAC(fx) ((USHORT)((fx) & 0xFFFF))

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL;
typedef POINTL* PPOINTL;

// Rectangles include their left and bottom edge and exclude their right and top.
typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL;
typedef RECTL* PRECTL;

typedef struct _SIZEL {
  LONG cx;
  LONG cy;
} SIZEL;
typedef SIZEL* PSIZEL;

typedef struct _SIZEF {
  FIXED cx;
  FIXED cy;
} SIZEF;
typedef SIZEF* PSIZEF;

typedef struct _MATRIXLF {
  FIXED fxM11;
  FIXED fxM12;
  LONG lM13;
  FIXED fxM21;
  FIXED fxM22;
  LONG lM23;
  LONG lM31;
  LONG lM32;
  LONG lM33;
} MATRIXLF;
typedef MATRIXLF* PMATRIXLF;

#pragma pack(push, 2)
// The window position record in its 16-bit form: 18 bytes, as stored in profiles.
typedef struct _SWP {
  USHORT fs;
  SHORT cy;
  SHORT cx;
  SHORT y;
  SHORT x;
  HWND hwndInsertBehind;
  HWND hwnd;
} SWP;
#pragma pack(pop)
typedef SWP* PSWP;
static_assert(sizeof(SWP) == 18, "SWP is 18 bytes");

typedef struct _QMSG {
  HWND hwnd;
  USHORT msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
} QMSG;
typedef QMSG* PQMSG;

typedef MRESULT(EXPENTRY FNWP)(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
typedef FNWP* PFNWP;
