/*
 * Counts the screenshots that a run's options and script will write, so that a run without
 * --frames can be refused before it fills the disk. The count adds three parts: script screenshots
 * up to the earliest quit, distinct --screenshot-at times, and periodic shots over a frame count
 * that is known in advance.
 */
#include "ScreenshotSchedule.h"

#include <set>

uint64_t scheduledScreenshots(const HostOptions& options, const std::vector<ScriptEvent>& script)
{
    bool quits = false;
    uint32_t quitAt = 0;
    for (const ScriptEvent& event : script) {
        // The earliest quit is found without assuming the events are ordered; a screenshot at
        // exactly that time still counts.
        if (event.kind == ScriptEvent::QUIT && (!quits || event.at < quitAt)) {
            quits = true;
            quitAt = event.at;
        }
    }
    uint64_t count = 0;
    for (const ScriptEvent& event : script) {
        if (event.kind == ScriptEvent::SCREENSHOT && (!quits || event.at <= quitAt)) {
            ++count;
        }
    }
    // One file per time, the same time named twice writes it once.
    count += std::set<uint32_t>(options.screenshotAt.begin(), options.screenshotAt.end()).size();
    if (options.screenshotEvery > 0) {
        uint64_t frames = 0;
        if (options.frames >= 0) {
            frames = static_cast<uint64_t>(options.frames);
        } else if (options.virtualClock && quits) {
            // The frame that reaches the quit time still runs.
            frames = quitAt / options.msPerFrame + 2;
        } else {
            // Without --frames, periodic shots have no bound on the wall clock or when the script
            // never quits.
            return UNBOUNDED_SCREENSHOTS;
        }
        // Ceiling division: for example, 10 frames taken every 4 gives 3 shots. On the virtual
        // clock, a quit at 1000 ms at 16 ms per frame gives 1000/16+2 = 64 frames.
        count += (frames + static_cast<uint64_t>(options.screenshotEvery) - 1) /
                 static_cast<uint64_t>(options.screenshotEvery);
    }
    return count;
}

bool checkScreenshotSchedule(const HostOptions& options, const std::vector<ScriptEvent>& script, std::string& error)
{
    // An explicit --frames accepts any count, however large.
    if (options.frames >= 0) {
        return true;
    }
    const uint64_t count = scheduledScreenshots(options, script);
    if (count <= maxScreenshotsWithoutFrames) {
        return true;
    }
    const std::string limit = std::to_string(maxScreenshotsWithoutFrames);
    // The unbounded case gets its own message because its count is a marker, not a number of
    // files.
    if (count == UNBOUNDED_SCREENSHOTS) {
        error = "--screenshot-every would write screenshots until the disk is full: give --frames N "
                "(or, on the virtual clock, a script that quits)";
    } else {
        error = "the screenshots asked for would write " + std::to_string(count) + " files, more than " + limit +
                ": give --frames N to allow that many";
    }
    return false;
}
