# Run by cpack on the packages it has made; strip-nondeterminism rewrites what would differ
# between two builds of one commit. CPack's DEB writer gives every member of the .deb's archives
# root as owner and SOURCE_DATE_EPOCH as time, in sorted order, but the .deb's own ar headers
# carry the mode of its temporary files, which the builder's umask decides: the ar normalizer
# sets them. The zip writer keeps directory-listing order, the builder's uid and gid and a DOS
# time in the local time zone: the zip normalizer sorts the members and fixes the rest.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(normalizer --normalizers +ar --type ar)
  elseif(package MATCHES "\\.zip$")
    set(normalizer --type zip)
  else()
    continue()
  endif()
  find_program(VQ_STRIP_NONDETERMINISM strip-nondeterminism)
  if(NOT VQ_STRIP_NONDETERMINISM)
    message(FATAL_ERROR "strip-nondeterminism is missing (scripts/install-deps installs it): "
                        "${package} would not be reproducible")
  endif()
  execute_process(
    COMMAND ${VQ_STRIP_NONDETERMINISM} ${normalizer} --timestamp ${CPACK_VQ_SOURCE_DATE_EPOCH}
            ${package}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip-nondeterminism failed on ${package}")
  endif()
endforeach()
