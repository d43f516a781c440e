// Built into the program only with the sanitizers. libxkbcommon-x11 hands strndup() atom names that
// are not NUL-terminated, reading no further than the length it gives; the strict string checks count
// that as an overflow when Qt's xcb platform starts. The report is about that library only, so it
// alone is exempt.
extern "C" const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}
