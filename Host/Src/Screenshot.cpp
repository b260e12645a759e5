/*
 * File helpers for screenshots. reserveScreenshotFile makes the folder path and claims a unique
 * timestamped name by creating an empty file. writePng then overwrites that file with 8-bit RGBA
 * pixels through libpng's low-level writer, and readPng loads a PNG back through libpng's
 * simplified API.
 */
#include "Screenshot.h"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    // The buffer must hold exactly width*height RGBA pixels; for example, 320x240 needs 307200
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports a write error by jumping back to this setjmp, which frees the structs, closes
    // the file and deletes the partial file.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE sizes the buffer for the RGBA format set just above, with rows packed because
    // the stride passed is 0.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

void makeFolder(const std::string& path)
{
    // Each prefix that ends before a '/' is made, then the whole path; for example, "a/b" gives
    // mkdir("a") then mkdir("a/b"). mkdir errors such as "already exists" are ignored, and
    // starting at 1 skips the empty prefix of an absolute path.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

std::string reserveScreenshotFile(const std::string& folder, std::time_t when, std::string& error)
{
    makeFolder(folder);
    std::tm local = {};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H%M%S", &local);
    const std::string base = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "snorvel-" + stamp;
    // O_EXCL makes the create fail with EEXIST when the name exists, so checking and claiming a
    // name are one step; the bare stamp is tried first, then -2 through -999.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        // Any other error, such as a folder that makeFolder could not make, ends the search with
        // the system message.
        if (errno != EEXIST) {
            error = path + ": " + std::strerror(errno);
            return std::string();
        }
    }
    error = base + ".png: every name of that second is taken";
    return std::string();
}
