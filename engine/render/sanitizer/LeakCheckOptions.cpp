// AddressSanitizer's defaults for the programs that open the window, compiled into each of them in
// sanitizer builds only (engine/CMakeLists.txt). Options given at run time in ASAN_OPTIONS still
// come after these and win.
//
// Why: the GL driver (Mesa's llvmpipe) loads libraries whose thread-local storage glibc allocates
// with malloc when a thread first touches it. AddressSanitizer intercepts __tls_get_addr to note
// each such block so that LeakSanitizer scans it at exit. The runtime of GCC 12 takes a block
// that starts 16 bytes past a page boundary for one of glibc's own, with {size, start} in the 16
// bytes before it; but a block from AddressSanitizer's malloc has the allocator's chunk header
// there, whose second word is the allocating stack's id, a small number. At exit the leak check's
// tracer then scans from that "start" and dies ("Tracer caught signal 11: addr=0xe78"): the
// program fails although it ran well. Whether malloc puts the block at such an address depends on
// the heap's layout, so an unrelated change to the program turns the crash on or off.
//
// Without the interception the leak check misses nothing it did before: those blocks come from
// the dynamic linker, and LeakSanitizer takes every chunk the linker allocated as reachable and
// scans it; thread-local storage within the static block is scanned with the threads. Leaks are
// still detected and still fail the program.
extern "C" __attribute__((used, no_sanitize("address", "undefined"))) const char*
__asan_default_options() {
    return "intercept_tls_get_addr=0";
}
