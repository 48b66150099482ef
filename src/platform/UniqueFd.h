#pragma once

#include <unistd.h>

// Owns a file descriptor and closes it when it goes; -1 owns nothing.
class TUniqueFd {
public:
    explicit TUniqueFd(int fd) : Fd(fd) {}
    ~TUniqueFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    int Get() const { return Fd; }

private:
    const int Fd;
};
