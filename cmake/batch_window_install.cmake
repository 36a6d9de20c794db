# What the .deb adds for the Linux batch window: the program in bin/ (it carries no skin engine,
# so it needs no private folder) and its desktop entry; its man page is with the others in
# cmake/packaging.cmake.
if(VQ_PLATFORM STREQUAL "posix")
  install(TARGETS violation-query-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_dependencies(vq_package_files violation-query-batch)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/violation-query-batch.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
