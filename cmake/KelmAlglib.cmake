# ALGLIB::ALGLIB, the eigen decomposition's library, in one of two forms:
#
# - KELM_ALGLIB_SOURCE_DIR names Debian's source package of ALGLIB, unpacked by
#   scripts/alglib-source.sh (scripts/bootstrap.sh does that): the files the decomposition
#   needs are built into a static library with hidden visibility, linked into the analysis
#   module. Debian's libalglib.so is linked with BIND_NOW, so every start of a program linked
#   with it binds its 4,871 symbol references (3.8 M instructions, more than a bare
#   QCoreApplication program executes); built in, ALGLIB binds nothing at start.
# - Otherwise the system's library from libalglib-dev, as a fallback: the same version and
#   the same figures to the last bit, only the start-up is slower.
set(KELM_ALGLIB_SOURCE_DIR "" CACHE PATH
    "Debian's ALGLIB source package unpacked (scripts/alglib-source.sh); empty: the system's libalglib")
# Debian builds its library with dpkg-buildflags' -O2 and no AE_CPU (no SIMD kernels). Built
# without AE_CPU, without -ffast-math or -march, the results are Debian's bit for bit at -O3
# too, and ALGLIB's four files as one translation unit (its core's small helpers inlined into
# the decomposition) make rmatrixevd of order 9 about a third faster than Debian's library.
# Link-time optimization with the analysis module gains little more and would compile ALGLIB
# again at the link of every test. -DKELM_ALGLIB_OPTIMIZE=... replaces the flags.
if(NOT DEFINED KELM_ALGLIB_OPTIMIZE)
    set(KELM_ALGLIB_OPTIMIZE "-O3")
endif()

if(KELM_ALGLIB_SOURCE_DIR)
    set(_kelm_alglib_src "${KELM_ALGLIB_SOURCE_DIR}/src")
    if(NOT EXISTS "${_kelm_alglib_src}/ap.h" OR NOT EXISTS "${_kelm_alglib_src}/linalg.cpp")
        message(FATAL_ERROR "KELM_ALGLIB_SOURCE_DIR=${KELM_ALGLIB_SOURCE_DIR} holds no ALGLIB source "
                            "(src/ap.h, src/linalg.cpp): run scripts/alglib-source.sh DIR")
    endif()
    # The version the project's figures were checked against, and libalglib-dev's.
    file(STRINGS "${_kelm_alglib_src}/ap.h" _kelm_alglib_version LIMIT_COUNT 1 REGEX "^ALGLIB [0-9.]+ ")
    if(NOT _kelm_alglib_version MATCHES "^ALGLIB 3\\.19\\.0 ")
        message(FATAL_ERROR "${_kelm_alglib_src}/ap.h is not ALGLIB 3.19.0: '${_kelm_alglib_version}'")
    endif()
    # rmatrixevd and what it calls: the linear algebra and ALGLIB's core.
    add_library(kelm_alglib STATIC
        "${_kelm_alglib_src}/ap.cpp"
        "${_kelm_alglib_src}/alglibinternal.cpp"
        "${_kelm_alglib_src}/alglibmisc.cpp"
        "${_kelm_alglib_src}/linalg.cpp")
    target_include_directories(kelm_alglib SYSTEM PUBLIC "${_kelm_alglib_src}")
    # Its own options replace the project's (warnings, sanitizers, fuzzing coverage), which
    # are for the project's code: ALGLIB is compiled the same way in every build, so its
    # figures are the same in the sanitizer build as in the release one. -w: its warnings are
    # not ours to mend. -g0: no debugging information, as Debian's library ships none (a
    # third of its compile time).
    separate_arguments(_kelm_alglib_optimize UNIX_COMMAND "${KELM_ALGLIB_OPTIMIZE}")
    # A function and a datum a section, and the programs linked without the sections nothing
    # refers to: of ALGLIB's linear algebra only rmatrixevd's part stays, some tenth of it,
    # so that a start maps and faults in fewer pages.
    set_property(TARGET kelm_alglib PROPERTY COMPILE_OPTIONS ${_kelm_alglib_optimize} -g0 -w
                                                             -ffunction-sections -fdata-sections)
    target_link_options(kelm_alglib INTERFACE -Wl,--gc-sections)
    set_target_properties(kelm_alglib PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE 0
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    add_library(ALGLIB::ALGLIB ALIAS kelm_alglib)
    set(KELM_ALGLIB_BUILT_IN ON)
    message(STATUS "ALGLIB: built from ${KELM_ALGLIB_SOURCE_DIR} (${KELM_ALGLIB_OPTIMIZE})")
    return()
endif()
set(KELM_ALGLIB_BUILT_IN OFF)

# Debian's libalglib-dev ships an ALGLIBConfig.cmake that sets ALGLIB_INCLUDE_DIRS and
# ALGLIB_LIB but defines no target; wrap whatever is found in ALGLIB::ALGLIB.
find_package(ALGLIB CONFIG QUIET)
if(NOT ALGLIB_FOUND OR NOT ALGLIB_LIB OR NOT ALGLIB_INCLUDE_DIRS)
    find_path(ALGLIB_INCLUDE_DIRS ap.h PATH_SUFFIXES libalglib alglib)
    find_library(ALGLIB_LIB NAMES alglib)
endif()
if(NOT ALGLIB_LIB OR NOT ALGLIB_INCLUDE_DIRS)
    message(FATAL_ERROR "ALGLIB not found: install Debian's libalglib-dev")
endif()
if(NOT TARGET ALGLIB::ALGLIB)
    add_library(ALGLIB::ALGLIB UNKNOWN IMPORTED)
    set_target_properties(ALGLIB::ALGLIB PROPERTIES
        IMPORTED_LOCATION "${ALGLIB_LIB}"
        INTERFACE_INCLUDE_DIRECTORIES "${ALGLIB_INCLUDE_DIRS}")
endif()
message(STATUS "ALGLIB: the system's ${ALGLIB_LIB}")
