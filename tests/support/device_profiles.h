// 3D installations that tests put in place of the machine's (d3d9::SetInstallationProfile).
#pragma once

#include "view/d3d9/device.h"

namespace quorb::test {

// The installation with no kind of device left: every device creation fails, as on a machine
// whose graphics card draws nothing, while the 3D object and the display mode are still there.
inline d3d9::InstallationProfile WithoutDevices(d3d9::InstallationProfile profile) {
  profile.halHardwareVertexProcessing = false;
  profile.halSoftwareVertexProcessing = false;
  profile.referenceDevice = false;
  return profile;
}

}  // namespace quorb::test
