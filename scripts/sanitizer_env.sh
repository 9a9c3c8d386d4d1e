# Sourced by the scripts that run sanitized builds. Qt and the libraries under
# it are not instrumented: the leaks they keep until exit are suppressed
# (fuzz/lsan.supp), and container annotations are off, since their code does
# not keep ours up to date.
ROOT=$(pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_container_overflow=0}"
# The leak checker's walk of dynamically allocated thread-local storage
# crashes on this glibc for some builds of the tests (it reads a garbage
# entry and stops with "Tracer caught signal 11"). Thread-local storage is
# therefore not taken as a root: that can only add reports, never hide a
# leak, and the one it adds (glib's per-thread data) is suppressed.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0:use_tls=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
