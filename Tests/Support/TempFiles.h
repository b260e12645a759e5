/*
 * Scratch folders and whole-file byte I/O for tests. TempDir makes a unique folder under /tmp and
 * deletes it in its destructor, while writeFile and readFile move a byte vector to and from a path
 * in binary mode.
 */
#ifndef TESTS_SUPPORT_TEMPFILES_H
#define TESTS_SUPPORT_TEMPFILES_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles {

// A folder under /tmp removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/tolvane-images-XXXXXX";
        // mkdtemp fills in the XXXXXX of name in place; the trailing slash lets operator/ and
        // mkdir append plain names.
        path = mkdtemp(name);
        path += "/";
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path + name; }
    std::string mkdir(const std::string& name) const
    {
        std::string p = path + name;
        std::system(("mkdir -p '" + p + "'").c_str());
        return p + "/";
    }
    std::string path;
};

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace TestFiles

#endif
