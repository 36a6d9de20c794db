# Run by cpack on the packages it has made. The .deb is already reproducible: CPack's DEB writer
# gives every member root as owner and SOURCE_DATE_EPOCH as time, in sorted order. The zip writer
# does not: its members come in the order the folder lists them, carry the builder's uid and gid,
# and a DOS time in the local time zone. strip-nondeterminism sorts them and fixes all of that.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  find_program(VQ_STRIP_NONDETERMINISM strip-nondeterminism)
  if(NOT VQ_STRIP_NONDETERMINISM)
    message(FATAL_ERROR "strip-nondeterminism is missing (scripts/install-deps installs it): "
                        "${package} would not be reproducible")
  endif()
  execute_process(
    COMMAND ${VQ_STRIP_NONDETERMINISM} --type zip --timestamp ${CPACK_VQ_SOURCE_DATE_EPOCH}
            ${package}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip-nondeterminism failed on ${package}")
  endif()
endforeach()
