# Every target of ours compiles with warnings on. The presets and CI also make them errors; a plain
# build leaves that off, so a newer compiler's new warning does not stop someone's build.
option(VQ_WERROR "treat compiler warnings as errors" OFF)

function(vq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  # g++ 12 for 32-bit x86 reports a string literal put before a std::string ("a" + text) as an
  # overlapping copy (-Wrestrict), a false warning of that compiler (GCC bug 105651): off there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND
     CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
