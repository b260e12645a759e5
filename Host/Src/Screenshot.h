#ifndef SNORVEL_HOST_SCREENSHOT_H
#define SNORVEL_HOST_SCREENSHOT_H

#include <cstdint>
#include <string>
#include <vector>

// Writes RGBA pixels (top row first) as a PNG; false when it could not.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// Reads a PNG as RGBA (tests).  False when it could not.
bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

#endif
