#pragma once

// Holds the process's file size limit at a number of bytes while it lives, as a full disk holds a
// file that grows: a write beyond it fails (EFBIG) instead of raising SIGXFSZ. Needs no root.

#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    // LIgnoreSignal false leaves SIGXFSZ as the program set it, as a limit set from outside does.
    explicit TFileSizeLimit(rlim_t bytes, bool LIgnoreSignal = true)
        : FIgnoring(LIgnoreSignal)
    {
        FSet = getrlimit(RLIMIT_FSIZE, &FSaved) == 0;
        if (FIgnoring)
            FHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = FSaved;
        small.rlim_cur = bytes;
        FSet = FSet && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit()
    {
        if (FSet)
            setrlimit(RLIMIT_FSIZE, &FSaved);
        if (FIgnoring)
            std::signal(SIGXFSZ, FHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // Whether the limit holds.
    bool IsSet() const { return FSet; }

private:
    rlimit FSaved{};
    void (*FHandler)(int) = SIG_DFL;
    bool FIgnoring = true;
    bool FSet = false;
};
