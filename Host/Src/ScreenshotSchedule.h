#ifndef SNORVEL_HOST_SCREENSHOTSCHEDULE_H
#define SNORVEL_HOST_SCREENSHOTSCHEDULE_H

#include "HostOptions.h"
#include "Script.h"

#include <cstdint>
#include <string>
#include <vector>

// A run may write at most this many screenshots unless --frames bounds it: a headless
// run that nothing ends would otherwise write screenshots until the disk is full.
const uint64_t maxScreenshotsWithoutFrames = 100;
const uint64_t UNBOUNDED_SCREENSHOTS = UINT64_MAX;

// The most screenshots a run writes: the script's (up to its quit), the --screenshot-at
// times, and one every --screenshot-every frames until --frames run out or, on the
// virtual clock, the script quits; UNBOUNDED_SCREENSHOTS when nothing ends them.
uint64_t scheduledScreenshots(const HostOptions& options, const std::vector<ScriptEvent>& script);

// False, with the message in `error`, when the schedule writes more than
// maxScreenshotsWithoutFrames files and --frames is not given.
bool checkScreenshotSchedule(const HostOptions& options, const std::vector<ScriptEvent>& script, std::string& error);

#endif
