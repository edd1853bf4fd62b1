// Loading the DatFile resource into the program's objects (its layout: dat_file_layout.h).
#pragma once

#include "shell/dat_file_layout.h"

namespace quorb {

// Finds the DatFile resource, checks it, makes the writable copy of the picture and sets
// g_templateHeader, g_templatePixels, g_arrowMeshData and g_arrowMeshSize. On an error they
// are left null.
DatFileError LoadDatFile();

}  // namespace quorb
