# Header-only libraries from the system (Debian's libcli11-dev and nlohmann-json3-dev), usable by
# every build. The mingw builds must not see /usr/include as a whole (it would shadow mingw's own
# headers), so each library's folder is exposed alone: a build-tree folder holds a link to it.
#
#   vq_cli11           command-line parsing (CLI/CLI.hpp)
#   vq_nlohmann_json   JSON (nlohmann/json.hpp)
set(vq_header_libraries ${PROJECT_BINARY_DIR}/header-libraries)

# vq_header_library(target folder header): links ${vq_header_libraries}/<folder> to the system's
# /usr/include/<folder>, found by one of its headers.
function(vq_header_library target folder header)
  find_path(vq_${folder}_root ${folder}/${header} PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT vq_${folder}_root)
    message(FATAL_ERROR "${folder}/${header} not found in /usr/include: run scripts/install-deps")
  endif()
  file(MAKE_DIRECTORY ${vq_header_libraries})
  file(CREATE_LINK ${vq_${folder}_root}/${folder} ${vq_header_libraries}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${vq_header_libraries})
endfunction()

if(NOT TARGET vq_cli11)
  vq_header_library(vq_cli11 CLI CLI.hpp)
  vq_header_library(vq_nlohmann_json nlohmann json.hpp)
endif()
