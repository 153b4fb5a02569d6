# Debian packages through CPack (scripts/package.sh builds them from a clean
# release build; the test with label "package" from the tree it tests):
#   libvexa0     the shared libraries              (install component runtime)
#   libvexa-dev  headers, CMake package, .pc files (component development)
#   vexa-demo    the demo and the gallery tool     (component demo)
# Depends of libvexa0 and vexa-demo come from dpkg-shlibdeps; programs built
# against libvexa0 depend on the same minor version (shlibs), since in 0.x
# any minor version may break the interface.

set(VEXA_PACKAGE_MAINTAINER "Vexa developers <vexa@example.org>" CACHE STRING
    "Maintainer field of the Debian packages")
# The date of the changelog entry (RFC 5322): fixed, so that packages of the
# same tree are the same.
set(VEXA_PACKAGE_DATE "Mon, 01 Jul 2024 12:00:00 +0000")

set(deb_version ${PROJECT_VERSION})
math(EXPR next_minor_number "${PROJECT_VERSION_MINOR} + 1")
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(abi_ceiling "${PROJECT_VERSION_MAJOR}.${next_minor_number}~")
else()
  math(EXPR next_major "${PROJECT_VERSION_MAJOR} + 1")
  set(abi_ceiling "${next_major}~")
endif()

# shlibs: "<library> <soversion> <dependency>" for each shared library.
set(shlibs "")
get_property(runtimes GLOBAL PROPERTY VEXA_RUNTIMES)
foreach(runtime IN LISTS runtimes)
  string(APPEND shlibs
         "lib${runtime} ${VEXA_SOVERSION} libvexa0 (>= ${deb_version}), libvexa0 (<< ${abi_ceiling})\n")
endforeach()
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
file(CONFIGURE OUTPUT ${debian_dir}/shlibs CONTENT "${shlibs}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/triggers ${debian_dir}/triggers COPYONLY)

# /usr/share/doc/<package>/: copyright and the changelog (gzip -9n), and the
# README with the change notes for the developers.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
find_program(VEXA_GZIP gzip REQUIRED)
execute_process(COMMAND ${VEXA_GZIP} -9nc ${debian_dir}/changelog
                OUTPUT_FILE ${debian_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(pair IN ITEMS "libvexa0;runtime" "libvexa-dev;development" "vexa-demo;demo")
  list(GET pair 0 package)
  list(GET pair 1 component)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${debian_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libvexa-dev COMPONENT development)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VENDOR "the Vexa developers")
set(CPACK_PACKAGE_VERSION ${deb_version})
set(CPACK_PACKAGE_CONTACT "${VEXA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEXA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE vexa)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Each package's synopsis is the first line of its component description;
# CPack would otherwise put the project's one-line description before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
# The demo programs need our own libraries, which sit in the runtime
# package, not on the system: dpkg-shlibdeps finds them in the build tree
# and leaves them to the demo package's explicit Depends on libvexa0.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvexa0)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${debian_dir}/shlibs ${debian_dir}/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "component library for scientific and engineering applications\n\
Vexa offers numerics (vectors, matrices, statistics, fitting, transforms,\n\
clustering, small learning models, a data table), visual controls (numeric\n\
input, meters, displays, calendars, selectors) and geodesy with a\n\
geographic database, for C++ desktop programs.\n\
.\n\
This package holds the shared libraries.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvexa-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libvexa0 (= ${deb_version})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "component library for scientific applications - development files\n\
Vexa offers numerics, visual controls and geodesy for C++ desktop programs.\n\
.\n\
This package holds the headers, the CMake package (find_package(Vexa)) and\n\
the pkg-config files.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME vexa-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION science)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "libvexa0 (= ${deb_version})")
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "component library for scientific applications - demo programs\n\
Vexa offers numerics, visual controls and geodesy for C++ desktop programs.\n\
.\n\
This package holds vexa_demo, a tour of the library with an instrument panel\n\
in a window, and vexa_gallery, which writes pictures of the controls.")

include(CPack)
