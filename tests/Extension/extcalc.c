/* A small native library the extension tests call: reals, strings, mixed kinds, sixteen
   arguments, a NULL text, a counter that lives as long as the library is loaded and a call that
   never comes back. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char s_text[512];
static double s_counter;

double ext_add(double a, double b)
{
    return a + b;
}

const char* ext_hello(const char* name)
{
    snprintf(s_text, sizeof s_text, "hello, %s", name);
    return s_text;
}

const char* ext_echo(const char* text)
{
    snprintf(s_text, sizeof s_text, "%s", text);
    return s_text;
}

const char* ext_mix(double a, const char* b, double c, const char* d)
{
    snprintf(s_text, sizeof s_text, "%g|%s|%g|%s", a, b, c, d);
    return s_text;
}

/* Each argument weighted by its place, so that order and count both show. */
double ext_sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8, double a9,
                 double a10, double a11, double a12, double a13, double a14, double a15, double a16)
{
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 +
           12 * a12 + 13 * a13 + 14 * a14 + 15 * a15 + 16 * a16;
}

double ext_sum5(double a1, double a2, double a3, double a4, double a5)
{
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5;
}

const char* ext_null(void)
{
    return NULL;
}

double ext_count(void)
{
    return ++s_counter;
}

/* Holds its caller for good, as a library call that never comes back does: it makes the file
   `marker` (so that a test knows the call is under way), then waits; a signal's handler runs and
   the wait goes on. */
double ext_hold(const char* marker)
{
    FILE* file = fopen(marker, "w");
    if (file != NULL)
        fclose(file);
    for (;;)
        pause();
    return 0;
}
