# Two builds of one commit give the same bytes, wherever the tree lies and whenever it is built.
#
# The one time a build may carry is VQ_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when it is set, else
# the time of the commit checked out, else (no git) a fixed time. Every custom command (resource
# compilers, gzip, strip...) sees it as SOURCE_DATE_EPOCH, and the packages' members carry it.
set(vq_fixed_source_date_epoch 1767225600)  # 2026-01-01 00:00:00 UTC
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(VQ_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(VQ_SOURCE_DATE_EPOCH ${vq_fixed_source_date_epoch})
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE vq_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE vq_git_status ERROR_QUIET)
    if(vq_git_status EQUAL 0 AND vq_commit_time MATCHES "^[0-9]+$")
      set(VQ_SOURCE_DATE_EPOCH ${vq_commit_time})
    endif()
  endif()
endif()
message(STATUS "Source date epoch: ${VQ_SOURCE_DATE_EPOCH}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VQ_SOURCE_DATE_EPOCH}")

# No build folder in a binary: debug information, __FILE__ and the build id computed over them see
# the source tree as "." and the build tree as "build". The build tree is named last, so it wins
# where it lies inside the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(WIN32)
  # The PE header's time stamp (and the export table's) would be the link time.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
