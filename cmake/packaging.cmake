# What `cmake --install` puts where, and the packages CPack makes of it: a .deb from a Linux
# build, a zip from each Windows build. The version is the project's.
include(GNUInstallDirs)

set(vq_package_name violation-query)
# Installed on Linux, the program and its skin engine share a private folder: the program finds
# the engine already there and never has to write into a system folder. bin/ has a link to it.
# lib, not lib/<triplet>: a private folder, the same on every architecture.
set(VQ_INSTALL_PRIVATE_DIR lib/${vq_package_name})

# Everything the install rules take from the build; the program's folder adds its program.
add_custom_target(vq_package_files)

# Installs the source file `path` compressed as Debian wants it (no name or time stamp inside,
# so the same file gives the same bytes).
function(vq_install_gzipped path destination)
  get_filename_component(name ${path} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/${path} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${path}
    COMMENT "Compressing ${path}")
  string(MAKE_C_IDENTIFIER ${name} target)
  add_custom_target(vq_gzip_${target} ALL DEPENDS ${compressed})
  add_dependencies(vq_package_files vq_gzip_${target})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# The clerk's instructions in Chinese, as Notepad shows them (a BOM, CR LF), beside the README.
set(vq_user_guide ${PROJECT_BINARY_DIR}/packaging/使用说明.txt)
add_custom_command(
  OUTPUT ${vq_user_guide}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/packaging/使用说明.txt
          -DOUTPUT=${vq_user_guide} -P ${PROJECT_SOURCE_DIR}/cmake/notepad_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/使用说明.txt ${PROJECT_SOURCE_DIR}/cmake/notepad_text.cmake
  COMMENT "Writing 使用说明.txt with a BOM and CR LF")
add_custom_target(vq_user_guide ALL DEPENDS ${vq_user_guide})
add_dependencies(vq_package_files vq_user_guide)

if(VQ_PLATFORM STREQUAL "win32")
  set(vq_doc_dir .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${vq_doc_dir})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${vq_doc_dir} RENAME LICENSE.txt)
  install(FILES ${vq_user_guide} DESTINATION ${vq_doc_dir})
else()
  # Debian keeps a package's notes in /usr/share/doc/<package>: the copyright file (which holds
  # the licence), the README and a compressed changelog.
  set(vq_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${vq_package_name})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
                ${vq_user_guide}
          DESTINATION ${vq_doc_dir})
  vq_install_gzipped(packaging/changelog ${vq_doc_dir})
  vq_install_gzipped(packaging/violation-query.1 ${CMAKE_INSTALL_MANDIR}/man1)
  vq_install_gzipped(packaging/violation-query-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
  vq_install_gzipped(packaging/violation-query-batch.1 ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.ViolationQuery.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME ${vq_package_name})
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane <quorvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the traffic violations on record for a vehicle plate")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/violation-query")
# Packages carry no debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Two builds of one commit give the same packages (cmake/reproducible.cmake has the build's side).
set(CPACK_VQ_SOURCE_DATE_EPOCH ${VQ_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_post_build.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(VQ_PLATFORM STREQUAL "win32")
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(vq_windows_name win32)
  else()
    set(vq_windows_name win64)
  endif()
  set(CPACK_PACKAGE_FILE_NAME ${vq_package_name}-${PROJECT_VERSION}-${vq_windows_name})
  # One folder inside the zip, named as the zip is.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libcurl is loaded by name at the first query, so no binary names it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
  # Every text of the window is Chinese: without a CJK face it shows boxes.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
endif()

include(CPack)
