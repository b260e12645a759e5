#include "HostOptions.h"
#include "HostRun.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // The game's own lines on standard output reach a pipe or log file line by line, in
    // order with the diagnostics on standard error, not when a buffer happens to fill.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A write past a file-size limit (ulimit -f) then fails with EFBIG and a save takes its
    // failure path (the old files stay) instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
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
