/* The three POSIX bits that nec2c's C sources use and mingw-w64 lacks, for the Windows build
   of the engine: the process times (struct tms, times, sysconf(_SC_CLK_TCK)) and sigaction
   over the C library's signal. Found before the system headers, as <sys/times.h>, which
   nec2c.h includes after <signal.h>; posix_bits.c holds the code. Not part of the program. */
#ifndef RHOMBIC_NEC2C_SYS_TIMES_H
#define RHOMBIC_NEC2C_SYS_TIMES_H

#include <signal.h>
#include <sys/types.h>
#include <time.h>

struct tms {
    clock_t tms_utime;    /* user time of the process, in clock ticks */
    clock_t tms_stime;    /* system time */
    clock_t tms_cutime;   /* of the children waited for: always 0 here */
    clock_t tms_cstime;
};

/* Fills `buffer` with the process's times in ticks of sysconf(_SC_CLK_TCK) and returns the
   ticks since the process started; (clock_t)-1 when the times cannot be read. */
clock_t times(struct tms *buffer);

#define _SC_CLK_TCK 2
/* The clock ticks per second for _SC_CLK_TCK; -1 for any other name. */
long sysconf(int name);

#ifndef _POSIX   /* mingw-w64 names sigset_t only then */
typedef _sigset_t sigset_t;
#endif

struct sigaction {
    void (*sa_handler)(int);
    sigset_t sa_mask;   /* kept, not used: the C library's signal blocks nothing */
    int sa_flags;       /* likewise */
};

/* Empties `set`; 0. */
int sigemptyset(sigset_t *set);
/* Installs action->sa_handler for `signal_number` through signal(), the old one into
   `old_action` when given; 0, or -1 when signal() refuses the number. */
int sigaction(int signal_number, const struct sigaction *action, struct sigaction *old_action);

#endif
