/*
 * Holds the version constants; the included header's extern declarations give these const objects
 * external linkage.
 */
#include "TarvoVersion.h"

extern "C" {
const double TarvoSDKVersionNumber = 1.0;
const unsigned char TarvoSDKVersionString[] = "@(#)PROGRAM:TarvoSDK  PROJECT:TarvoSDK-1\n";
}
