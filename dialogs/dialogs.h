// The ids of the colours and tick-marks dialogs' controls, shared by the
// dialog templates and the dialog procedures.
#pragma once

// Colours dialog: the part radio buttons; a swatch's id is its colour
// index plus IDD_SWATCHBIAS, so ids 6 to 23.
#define IDD_BACKGROUND 0x101
#define IDD_FACE 0x102
#define IDD_TICKMARKS 0x103
#define IDD_MINUTEHAND 0x104
#define IDD_PARTBIT 0x100
#define IDD_SWATCHBIAS 8

// Tick-marks dialog: a radio button's id is its group plus the preference
// it stands for.
#define IDD_MAJORTICKS 0x100
#define IDD_MINORTICKS 0x200
#define IDD_TICKGROUP 0xFF00
#define IDD_TICKVALUE 0x00FF
