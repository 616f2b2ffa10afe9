#pragma once
// What every benchmark line ends with: the process's peak memory so far, and the ratio of a
// path to its baseline measured in the same run.

#include <sys/resource.h>

// Peak resident memory of this process, in MB.
inline double pico_memoria_mb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

inline double razon(double ms, double base_ms)
{
    return base_ms > 0 ? ms / base_ms : 0;
}
