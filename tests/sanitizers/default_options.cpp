// The sanitizers' defaults for every program and test of a sanitized build: the first finding
// ends the process with a non-zero code, leaks are checked at exit, and the reports that belong
// to the system libraries are left out by the suppression files beside this one. Settings in
// ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still override these.

#ifndef HEHE_SANITIZER_SUPPRESSIONS
#    error "HEHE_SANITIZER_SUPPRESSIONS must name the folder of the suppression files"
#endif

extern "C" {

const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:abort_on_error=0"
           ":detect_stack_use_after_return=1:check_initialization_order=1";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" HEHE_SANITIZER_SUPPRESSIONS
           "/ubsan.supp";
}

const char* __lsan_default_options()
{
    return "suppressions=" HEHE_SANITIZER_SUPPRESSIONS "/lsan.supp:print_suppressions=0";
}

} // extern "C"
