#ifndef SNORVEL_HOST_SCREENSHOT_H
#define SNORVEL_HOST_SCREENSHOT_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Writes RGBA pixels (top row first) as a PNG; false when it could not.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// Makes the folder and its parents where they are missing.
void makeFolder(const std::string& path);

// A new file for a screenshot taken at `when` (local time) in `folder`, made with the
// folder if need be: "snorvel-YYYY-MM-DD-HHMMSS.png", or "-2", "-3"... before ".png" when
// that name is taken, so no screenshot overwrites another.  The file is created empty to
// hold the name; the path is returned, or "" with `error` set.
std::string reserveScreenshotFile(const std::string& folder, std::time_t when, std::string& error);

// Reads a PNG as RGBA (tests).  False when it could not.
bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

#endif
