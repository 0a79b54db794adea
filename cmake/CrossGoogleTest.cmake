# GoogleTest for a cross build: built from the sources Debian's googletest package installs,
# with the cross compiler, since no library of it exists for the target system.
set(QOR_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${QOR_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${QOR_GOOGLETEST_SOURCE} (Debian: googletest)")
endif()
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${QOR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own build defines GTest::gtest and GTest::gtest_main.
