# Sourced by the scripts that run sanitized builds. Qt and the libraries under
# it are not instrumented: the leaks they keep until exit are suppressed
# (fuzz/lsan.supp), and container annotations are off, since their code does
# not keep ours up to date.
ROOT=$(pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_container_overflow=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
