#include "HostOptions.h"
#include "HostRun.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, options, error)) {
        std::fprintf(
            stderr, "snorvel: %s\nsnorvel --help lists the options, the script lines, the start states and the keys.\n",
            error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", hostUsage().c_str());
        return 0;
    }
    return runHost(options, argv[0]);
}
