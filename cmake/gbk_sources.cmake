# Narrow string literals of the core are GBK (code page 936) bytes: the system's texts are written
# readably in the source and compiled to the bytes the system works in.
#
# g++ converts them itself (-fexec-charset). clang has no such option: there each source that
# holds non-ASCII text is converted to GBK by iconv before it is compiled (the copy lives in the
# build tree; clang passes a literal's bytes through as they stand). None of our GBK literals has
# a second byte 0x5C ("\"), which would end an escape early; gbk_literals_test pins them all.
function(vq_gbk_literals target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP936)
    return()
  endif()
  find_program(VQ_ICONV iconv REQUIRED)
  get_target_property(sources ${target} SOURCES)
  set(converted_sources)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE)
    file(READ ${path} content HEX)
    # Any byte from 0x80 up: the source holds non-ASCII text.
    if(content MATCHES "[89a-f][0-9a-f]")
      string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${content}")
      list(FILTER bytes INCLUDE REGEX "^[89a-f]")
    endif()
    if(bytes)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      set(gbk ${PROJECT_BINARY_DIR}/gbk-sources/${relative})
      get_filename_component(gbk_dir ${gbk} DIRECTORY)
      add_custom_command(OUTPUT ${gbk}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${gbk_dir}
                         COMMAND ${VQ_ICONV} -f UTF-8 -t CP936 -o ${gbk} ${path}
                         DEPENDS ${path} COMMENT "GBK copy of ${relative}" VERBATIM)
      list(APPEND converted_sources ${gbk})
    else()
      list(APPEND converted_sources ${path})
    endif()
    unset(bytes)
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${converted_sources})
  # A converted copy still includes its neighbours as the original did.
  get_target_property(source_dir ${target} SOURCE_DIR)
  target_include_directories(${target} PRIVATE ${source_dir})
  target_compile_options(${target} PRIVATE -Wno-invalid-source-encoding)
endfunction()
