#ifndef SNORVEL_HOST_HOSTRUN_H
#define SNORVEL_HOST_HOSTRUN_H

#include "HostOptions.h"

// Loads the game library, drives the application until it ends (or --frames run
// out) and returns the process exit code: 0 for a normal end, non-zero on failure.
int runHost(const HostOptions& options, const char* argv0);

// The 320x240 screen point under a window position (pixels from the top left)
// of a window drawn at `scale`, clamped to the screen.
void windowToScreen(int windowX, int windowY, int scale, int& x, int& y);

#endif
