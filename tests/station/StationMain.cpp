// brelwick-station: a simulated Merivex station on a pseudo-terminal, so Brelwick can be tried without
// hardware. It prints the terminal's path (open it as the serial port), then serves it until it is
// interrupted. While its AIS output is on it sends AIS traffic around its first AtoN. With -v it
// shows the traffic.
#include "tests/station/StationLink.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool verbose = false;
    bool empty = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--empty") == 0) {
            empty = true;
        } else {
            std::fprintf(stderr, "usage: %s [-v] [--empty]\n"
                                 "  -v       show the traffic\n"
                                 "  --empty  start as an unconfigured station\n",
                         argv[0]);
            return 2;
        }
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // the station's thread inherits the mask

    TSimStation station(empty ? TStationConfig::Empty() : TStationConfig::Example());
    station.SetAISTraffic(true);
    TStationPty pty(station, true, [verbose](const char* direction, const QByteArray& data) {
        if (!verbose)
            return;
        std::fprintf(stderr, "%s %s", direction, data.constData());
        if (!data.endsWith('\n'))
            std::fputc('\n', stderr);
    });
    if (!pty.IsOpen()) {
        std::fprintf(stderr, "could not open a pseudo-terminal\n");
        return 1;
    }
    std::printf("%s\n", pty.Path().toLocal8Bit().constData());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
