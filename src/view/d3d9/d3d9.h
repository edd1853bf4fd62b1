// Everything of the Direct3D-9-like layer in one include, for the program's drawing code.
#pragma once

#include "view/d3d9/d3d9_types.h"
#include "view/d3d9/d3dx_font.h"
#include "view/d3d9/d3dx_line.h"
#include "view/d3d9/d3dx_math.h"
#include "view/d3d9/d3dx_mesh.h"
#include "view/d3d9/device.h"
