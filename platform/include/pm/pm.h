// The Presentation Manager API as the program sees it.
#pragma once

#include "types.h"
#include "win.h"
#include "gpi.h"
#include "shl.h"
#include "dos.h"
#include "loader.h"
