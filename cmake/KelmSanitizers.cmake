# Build options for the robustness builds: sanitizers over the whole suite, and the
# libFuzzer targets (which need clang).
option(KELM_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KELM_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(KELM_BENCHMARKS "Build the benchmark suite when Google Benchmark, LAPACKE and OpenBLAS are installed" ON)

# Every target of the build gets the sanitizers, so a fault in any library shows in the test
# that reaches it. Undefined behaviour stops the process instead of printing and going on.
set(KELM_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)

if(KELM_SANITIZE OR KELM_FUZZ)
    add_compile_options(${KELM_SANITIZER_FLAGS})
    add_link_options(${KELM_SANITIZER_FLAGS})
endif()

if(KELM_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KELM_FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # The libraries get the coverage instrumentation that guides libFuzzer; only the fuzz
    # executables link its driver (-fsanitize=fuzzer, fuzz/CMakeLists.txt).
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
