# Build options for the robustness builds: sanitizers over the whole suite, and the
# libFuzzer targets (which need clang).
option(KELM_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KELM_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(KELM_BENCHMARKS "Build the benchmark suite (Google Benchmark, LAPACKE)" OFF)
