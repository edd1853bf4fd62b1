// Everything a window procedure is written with: the one header the program includes for its
// windows, menus, drawing, resources, dialogs, time and threads.
#pragma once

#include "platform/accelerators.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/types.h"
#include "platform/window.h"
