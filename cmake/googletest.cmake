# GoogleTest: the system package on Linux; Debian's sources built with the toolchain when cross-compiling.
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# vq_test(name [UTF8] SOURCES... LIBS ...): one GoogleTest program, its cases registered with
# CTest. UTF8: its sources' literals stay UTF-8 (tests of what the list engine and the command
# line write), else they are GBK like the core's.
function(vq_test name)
  cmake_parse_arguments(T "UTF8" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  vq_warnings(${name})
  # A test's own code is most of the build's compile time and runs for milliseconds: it is built
  # unoptimised. The libraries it tests keep the preset's optimisation.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  if(NOT T_UTF8)
    vq_gbk_literals(${name})
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Under Wine each process start costs seconds: one test program is one CTest test there, its
    # cases run in that one process. The longest takes about two minutes; one that hangs is
    # ended well before the run's hour is gone.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 400 ${T_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 120 ${T_PROPERTIES})
  endif()
endfunction()
