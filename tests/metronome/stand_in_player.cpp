// Stands in for beatkeeper where a test serves the socket itself: it writes the arguments it was
// started with, one a line, to the file that STAND_IN_PLAYER_ARGUMENTS names, and then waits to
// be ended by a signal.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (const char *file = std::getenv("STAND_IN_PLAYER_ARGUMENTS")) {
        // Written under another name first, so that a reader never sees half of it.
        const std::string partial = std::string(file) + ".partial";
        if (FILE *out = std::fopen(partial.c_str(), "w")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
            std::rename(partial.c_str(), file);
        }
    }
    for (;;)
        ::pause();
}
