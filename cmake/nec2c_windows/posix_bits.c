/* The code behind sys/times.h for nec2c's Windows build: process times from GetProcessTimes,
   sigaction over signal(); and files opened in binary mode, as on POSIX, so that the output
   has the same line ends as Linux's. Not part of the program. */
#include "sys/times.h"

#include <fcntl.h>
#include <stdlib.h>
#include <windows.h>

/* Before main, after the C runtime's start-up has set the text mode it found. */
__attribute__((constructor)) static void openFilesInBinaryMode(void) { _fmode = _O_BINARY; }

enum { ticksPerSecond = 100, fileTimePerTick = 10000000 / ticksPerSecond };   /* 100 ns units */

static clock_t ticksOf(FILETIME time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return (clock_t)(value.QuadPart / fileTimePerTick);
}

clock_t times(struct tms *buffer) {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return (clock_t)-1;
    }
    buffer->tms_utime = ticksOf(user);
    buffer->tms_stime = ticksOf(kernel);
    buffer->tms_cutime = 0;
    buffer->tms_cstime = 0;
    GetSystemTimeAsFileTime(&now);
    return ticksOf(now) - ticksOf(created);
}

long sysconf(int name) { return name == _SC_CLK_TCK ? ticksPerSecond : -1; }

int sigemptyset(sigset_t *set) {
    *set = 0;
    return 0;
}

int sigaction(int signal_number, const struct sigaction *action, struct sigaction *old_action) {
    void (*previous)(int) = signal(signal_number, action->sa_handler);
    if (previous == SIG_ERR) return -1;
    if (old_action != NULL) {
        old_action->sa_handler = previous;
        old_action->sa_mask = 0;
        old_action->sa_flags = 0;
    }
    return 0;
}
