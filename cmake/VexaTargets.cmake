# Build helpers shared by the whole tree.

# Compiler flags every target of the project gets.
function(vexa_setup_compiler_flags)
  add_compile_options(-Wall -Wextra -Wpedantic -Wno-psabi
                      # Reproducible floating point: no fused multiply-add contraction.
                      -ffp-contract=off)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 reports false -Wrestrict overlaps inside libstdc++'s std::string
    # code at -O3 (fixed in g++ 13); the warning says nothing about our code.
    add_compile_options(-Wno-restrict)
  endif()
  if(VEXA_WERROR)
    add_compile_options(-Werror)
  endif()
  if(VEXA_SANITIZE)
    set(flags -fsanitize=address,undefined -fsanitize=float-cast-overflow
              -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${flags})
    add_link_options(${flags})
    set(VEXA_SANITIZER_FLAGS "${flags}" PARENT_SCOPE)
  endif()
endfunction()

# The shared libraries' ABI version: while the major version is 0 any minor
# version may break the interface, so the soname carries both (0.1);
# from 1.0 on only the major version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(VEXA_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  set(VEXA_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# vexa_add_runtime(<target> [EXPORT_NAME <name>] DIRS <folders...> [LINKS <targets...>]
#                  [PRIVATE_LINKS <targets...>] [PRIVATE_PC_LIBS <flags...>])
# One shared library from every .cpp in the named source folders. Headers are
# included as "<folder>/<Unit>.h" and installed under include/vexa/<folder>/;
# headers in <folder>/internal/ stay in the source tree.
# LINKS are what the public headers need (exported, listed under Requires in
# the .pc file); PRIVATE_LINKS only the implementation (neither exported nor
# required of users; PRIVATE_PC_LIBS lists them under Libs.private for static
# linking through pkg-config).
# The sources are compiled once into <target>_objects: the shared library is
# linked from them and exports only what carries VEXA_API
# (platform/Vexa_export.h); test programs that test internal cores link the
# objects themselves.
function(vexa_add_runtime target)
  cmake_parse_arguments(ARG "" "EXPORT_NAME" "DIRS;LINKS;PRIVATE_LINKS;PRIVATE_PC_LIBS" ${ARGN})
  set(sources "")
  set(headers "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    file(GLOB dir_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
  endforeach()
  add_library(${target}_objects OBJECT ${sources})
  set_target_properties(${target}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target}_objects PUBLIC ${ARG_LINKS})
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${target}_objects PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  # Stricter warnings for the libraries' own code (not for tests and tools).
  target_compile_options(${target}_objects PRIVATE -Wconversion -Wold-style-cast)
  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  if(NOT ARG_EXPORT_NAME)
    set(ARG_EXPORT_NAME ${target})
  endif()
  add_library(Vexa::${ARG_EXPORT_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${ARG_EXPORT_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${VEXA_SOVERSION}
    # Installed libraries find their sibling libraries next to themselves.
    INSTALL_RPATH "$ORIGIN")
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vexa>)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  # Every symbol a library uses must come from itself or a library it links,
  # so a missing link fails here and not in a user's program. (Clang links
  # the sanitizer runtimes into executables only: its sanitized libraries
  # leave those symbols to the program.)
  if(NOT (VEXA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
  target_sources(${target} PUBLIC FILE_SET HEADERS
    BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
  # Components: the libraries themselves (runtime), everything a program
  # needs to build against them (development).
  install(TARGETS ${target} EXPORT VexaTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexa COMPONENT development)
  set_property(GLOBAL APPEND PROPERTY VEXA_RUNTIMES ${target})
  # A pkg-config file per deliverable.
  set(VEXA_PC_NAME ${target})
  set(VEXA_PC_REQUIRES "")
  list(JOIN ARG_PRIVATE_PC_LIBS " " VEXA_PC_LIBS_PRIVATE)
  get_property(known_runtimes GLOBAL PROPERTY VEXA_RUNTIMES)
  foreach(dep IN LISTS ARG_LINKS)
    if(dep IN_LIST known_runtimes)
      string(APPEND VEXA_PC_REQUIRES " ${dep}")
    endif()
  endforeach()
  file(RELATIVE_PATH VEXA_PC_TO_PREFIX "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vexa.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endfunction()

# vexa_add_version_header(<target>)
# Generates platform/Vexa_version.h (the version macros) into the build tree
# and installs it with the target's other headers.
function(vexa_add_version_header target)
  set(generated ${PROJECT_BINARY_DIR}/generated)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Vexa_version.h.in
                 ${generated}/platform/Vexa_version.h @ONLY)
  # The library's sources (compiled in its objects) include it too.
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${generated}>)
  target_include_directories(${target}_objects PUBLIC ${generated})
  install(FILES ${generated}/platform/Vexa_version.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexa/platform COMPONENT development)
endfunction()

# The exported CMake package: find_package(Vexa) gives Vexa::platform,
# Vexa::fundora_rt, Vexa::calcora_rt, ...
function(vexa_install_package)
  include(CMakePackageConfigHelpers)
  set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Vexa)
  install(EXPORT VexaTargets NAMESPACE Vexa:: DESTINATION ${cmake_dir} COMPONENT development)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VexaConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VexaConfig.cmake INSTALL_DESTINATION ${cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VexaConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VexaConfig.cmake
                ${PROJECT_BINARY_DIR}/VexaConfigVersion.cmake
          DESTINATION ${cmake_dir} COMPONENT development)
endfunction()
