#ifndef SNORVEL_HOST_HOSTRUN_H
#define SNORVEL_HOST_HOSTRUN_H

#include "HostOptions.h"

// Loads the game library, drives the application until it ends (or --frames run
// out) and returns the process exit code: 0 for a normal end, non-zero on failure.
int runHost(const HostOptions& options, const char* argv0);

#endif
