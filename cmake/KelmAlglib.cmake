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
