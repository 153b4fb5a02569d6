# Script run by the debian_packages test (cmake -P).
file(REMOVE_RECURSE ${WORK_DIR})
set(debs ${WORK_DIR}/debs)
set(root ${WORK_DIR}/root)
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# 1. The three packages (gzip: quicker than the xz of scripts/package.sh).
run(${CPACK} -G DEB --config ${VEXA_BUILD_DIR}/CPackConfig.cmake -B ${debs}
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip)
set(packages libvexa0 libvexa-dev vexa-demo)
foreach(package IN LISTS packages)
  file(GLOB found ${debs}/${package}_${VERSION}_*.deb)
  if(NOT found)
    message(FATAL_ERROR "no package ${package} ${VERSION} in ${debs}")
  endif()
  set(deb_${package} ${found})
endforeach()

# 2. lintian: errors fail, warnings are shown.
run(lintian --fail-on error --no-tag-display-limit ${deb_libvexa0} ${deb_libvexa-dev} ${deb_vexa-demo})
message(STATUS "lintian:\n${last_output}")

# 3. Depends: every library a packaged binary needs comes from this set of
#    packages or from a package that Depends names.
foreach(package IN LISTS packages)
  file(MAKE_DIRECTORY ${WORK_DIR}/content/${package} ${root})
  run(dpkg-deb -x ${deb_${package}} ${WORK_DIR}/content/${package})
  run(dpkg-deb -x ${deb_${package}} ${root})
endforeach()
file(GLOB_RECURSE ours RELATIVE ${root} ${root}/*.so.*)
set(our_names "")
foreach(file IN LISTS ours)
  get_filename_component(name ${file} NAME)
  list(APPEND our_names ${name})
endforeach()
foreach(package IN LISTS packages)
  run(dpkg-deb -f ${deb_${package}} Depends)
  string(STRIP "${last_output}" depends)
  message(STATUS "${package} Depends: ${depends}")
  file(GLOB_RECURSE binaries ${WORK_DIR}/content/${package}/usr/bin/* ${WORK_DIR}/content/${package}/usr/lib/*.so.*)
  foreach(binary IN LISTS binaries)
    run(readelf -d ${binary})
    string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${last_output}")
    foreach(entry IN LISTS needed)
      string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" lib "${entry}")
      if(lib IN_LIST our_names)
        if(NOT package STREQUAL "libvexa0" AND NOT depends MATCHES "(^|, )libvexa0 \\(= ${VERSION}\\)")
          message(FATAL_ERROR "${package} needs ${lib} but does not depend on libvexa0 ${VERSION}")
        endif()
        continue()
      endif()
      # Several packages may hold a file of that name (libc6 and libc6-i386
      # both have a libm.so.6): one of them must be depended on.
      run(dpkg -S "*/${lib}")
      string(REGEX MATCHALL "[^\n]+" owner_lines "${last_output}")
      set(owners "")
      set(found FALSE)
      foreach(line IN LISTS owner_lines)
        string(REGEX REPLACE ": /.*$" "" line "${line}")
        string(REPLACE ", " ";" line_owners "${line}")
        foreach(owner IN LISTS line_owners)
          string(REGEX REPLACE ":[a-z0-9]+$" "" owner "${owner}")
          list(APPEND owners ${owner})
          # Package names may hold '+' and '.', which a regular expression would read.
          string(REGEX REPLACE "([+.])" "\\\\\\1" owner_pattern "${owner}")
          if(depends MATCHES "(^|, | \\| )${owner_pattern}( |,|$)")
            set(found TRUE)
          endif()
        endforeach()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "${binary} needs ${lib} of ${owners}, none of which ${package} depends on: ${depends}")
      endif()
    endforeach()
  endforeach()
endforeach()
run(dpkg-deb -f ${deb_libvexa-dev} Depends)
if(NOT last_output MATCHES "^libvexa0 \\(= ${VERSION}\\)")
  message(FATAL_ERROR "libvexa-dev depends on ${last_output}")
endif()

# 4. The downstream project against the unpacked root, libraries found by
#    the loader through LD_LIBRARY_PATH as they would be in /usr.
file(GLOB_RECURSE platform_library ${root}/*/libvexa_platform.so.*)
list(GET platform_library 0 platform_library)
get_filename_component(libdir ${platform_library} DIRECTORY)
run(${CMAKE_COMMAND} -DPREFIX=${root}/usr -DLIBRARY_PATH=${libdir} -DEACH_HEADER=OFF
    -DPROJECT_DIR=${DOWNSTREAM_DIR}/project -DWORK_DIR=${WORK_DIR}/downstream
    "-DCXX_FLAGS=${CXX_FLAGS}" -DCXX_COMPILER=${CXX_COMPILER}
    -P ${DOWNSTREAM_DIR}/run_downstream.cmake)

# 5. The demo programs from the root.
set(ENV{LD_LIBRARY_PATH} ${libdir})
file(MAKE_DIRECTORY ${WORK_DIR}/run)
execute_process(COMMAND ${root}/usr/bin/vexa_demo WORKING_DIRECTORY ${WORK_DIR}/run
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "library ${VERSION}" OR NOT out MATCHES "chi-square")
  message(FATAL_ERROR "vexa_demo from the package failed (${rc}):\n${out}\n${err}")
endif()
run(${root}/usr/bin/vexa_gallery --out ${WORK_DIR}/run/gallery)
message(STATUS "packages ok: ${deb_libvexa0} ${deb_libvexa-dev} ${deb_vexa-demo}")
