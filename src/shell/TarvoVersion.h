/*
 * Gives C++ code the version number and string under unmangled C names.
 */
#pragma once

extern "C" {
extern const double TarvoSDKVersionNumber;
extern const unsigned char TarvoSDKVersionString[];
}
