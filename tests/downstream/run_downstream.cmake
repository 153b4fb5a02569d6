# Script run by the downstream_package test (cmake -P): installs the build
# tree VEXA_BUILD_DIR into a scratch prefix and builds the downstream project
# against it. The package test runs it on an unpacked root instead: PREFIX
# names the installed tree (nothing is installed), LIBRARY_PATH where its
# libraries are found at run time, EACH_HEADER=OFF skips compiling every
# header alone.
string(REPLACE ";" " " CXX_FLAGS "${CXX_FLAGS}")
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT DEFINED EACH_HEADER)
  set(EACH_HEADER ON)
endif()
if(LIBRARY_PATH)
  set(ENV{LD_LIBRARY_PATH} "${LIBRARY_PATH}")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

if(PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${VEXA_BUILD_DIR} --prefix ${prefix})
endif()

# 1. find_package(Vexa): every program and every header on its own.
run(${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DVEXA_EACH_HEADER=${EACH_HEADER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(GLOB apps ${PROJECT_DIR}/apps/*.cpp)
foreach(app IN LISTS apps)
  get_filename_component(library ${app} NAME_WE)
  run(${WORK_DIR}/build/app_${library})
  if(NOT last_output MATCHES "downstream ok")
    message(FATAL_ERROR "app_${library}: unexpected output: ${last_output}")
  endif()
endforeach()

# 2. pkg-config: every installed .pc resolves, and each program builds with
#    nothing but its library's flags.
find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB pcdirs ${prefix}/lib*/pkgconfig ${prefix}/lib*/*/pkgconfig)
list(JOIN pcdirs ":" pcpath)
set(ENV{PKG_CONFIG_PATH} "${pcpath}")
list(GET pcdirs 0 pcdir)
get_filename_component(libdir ${pcdir} DIRECTORY)
file(GLOB pcfiles ${pcdir}/*.pc)
foreach(pc IN LISTS pcfiles)
  get_filename_component(library ${pc} NAME_WE)
  run(${PKG_CONFIG} --exists --print-errors ${library})
endforeach()
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
foreach(app IN LISTS apps)
  get_filename_component(library ${app} NAME_WE)
  if(NOT EXISTS ${pcdir}/${library}.pc)
    message(FATAL_ERROR "no pkg-config file for ${library}")
  endif()
  run(${PKG_CONFIG} --modversion ${library})
  string(STRIP "${last_output}" pc_version)
  run(${PKG_CONFIG} --cflags --libs ${library})
  string(STRIP "${last_output}" pc_flags)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  run(${CXX_COMPILER} -std=c++20 ${extra} "-DVEXA_PACKAGE_VERSION=\"${pc_version}\"" ${app} ${pc_flags}
      -Wl,-rpath,${libdir} -o ${WORK_DIR}/pkgconfig_${library})
  run(${WORK_DIR}/pkgconfig_${library})
  if(NOT last_output MATCHES "downstream ok")
    message(FATAL_ERROR "pkgconfig_${library}: unexpected output: ${last_output}")
  endif()
endforeach()
