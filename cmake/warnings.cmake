# Every target of ours compiles with warnings on. The presets and CI also make them errors; a plain
# build leaves that off, so a newer compiler's new warning does not stop someone's build.
option(VQ_WERROR "treat compiler warnings as errors" OFF)

function(vq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(VQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
