// Sanitizer options built into every test program, so that they hold however the program is started
// (ctest, test discovery, by hand). Environment variables still override them.
extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "suppressions=" CONTRAVA_LSAN_SUPPRESSIONS;
}
}
