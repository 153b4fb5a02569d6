# The API reference with Doxygen: `cmake --build <dir> --target docs` writes
# <dir>/docs/html/index.html. The main page is the README, the pages of docs/
# are related pages, and a generated page per library lists its installed
# headers (units) with their briefs and shows its include graph. The test
# api_reference builds the reference without graphs and checks its warnings
# (tests/reference/).

find_package(Doxygen OPTIONAL_COMPONENTS dot)
if(NOT DOXYGEN_FOUND OR NOT TARGET Doxygen::dot)
  message(STATUS "Doxygen or Graphviz's dot not found (scripts/setup.sh installs them): no target docs")
  return()
endif()

set(VEXA_DOCS_GENERATED ${PROJECT_BINARY_DIR}/docs_pages)
file(MAKE_DIRECTORY ${VEXA_DOCS_GENERATED})

# What each library is for, as the README's table of installed libraries says.
set(vexa_doc_vexa_platform "Component model, streams, text files, number text, dates.")
set(vexa_doc_vexa_graphics "Bitmaps, canvas, fonts, BMP, PNG and JPEG files.")
set(vexa_doc_vexa_ui "The control framework and the standard controls, with the headless backend.")
set(vexa_doc_vexa_x11 "The X11 backend of the control framework.")
set(vexa_doc_fundora_rt "The base package: base types, streams, strings, files, colours, drawing helpers and the shared text-format cores.")
set(vexa_doc_calcora_rt "The numerics: scalar math, arrays, vectors and matrices, the data table, statistics, curve fitting, multivariate analysis and clustering, filters, transforms and learning models.")
set(vexa_doc_terrora_rt "The geographic package: geodesy, the geographic database and the calibrated map control.")
set(vexa_doc_dialora_rt "The controls package: numeric input and display controls, selection and browsing controls, the numeric table editor and the report list data.")

# First sentence of a header's @file comment.
function(vexa_header_brief header out)
  file(STRINGS ${header} lines LIMIT_COUNT 30)
  set(brief "")
  set(in_brief FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^/// @file")
      set(in_brief TRUE)
    elseif(in_brief AND line MATCHES "^/// (.+)$")
      string(APPEND brief " ${CMAKE_MATCH_1}")
    elseif(in_brief)
      break()
    endif()
  endforeach()
  string(STRIP "${brief}" brief)
  string(REGEX REPLACE "\\.( .*)?$" "." brief "${brief}")
  string(REPLACE "|" "\\|" brief "${brief}")
  set(${out} "${brief}" PARENT_SCOPE)
endfunction()

# Every installed header and the library it belongs to.
get_property(vexa_doc_runtimes GLOBAL PROPERTY VEXA_RUNTIMES)
set(vexa_doc_headers "")
foreach(runtime IN LISTS vexa_doc_runtimes)
  get_target_property(files ${runtime} HEADER_SET)
  if(runtime STREQUAL "vexa_platform")
    list(APPEND files ${PROJECT_BINARY_DIR}/generated/platform/Vexa_version.h)
  endif()
  set(vexa_doc_files_${runtime} ${files})
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^(${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR}/generated)/" "" name ${file})
    set(vexa_doc_owner_${name} ${runtime})
    list(APPEND vexa_doc_headers ${file})
  endforeach()
endforeach()

# The pages of the libraries.
set(pages "/** @page libraries Libraries\n\nThe installed libraries, bottom-up: each links only libraries above it in this list.\n\n")
foreach(runtime IN LISTS vexa_doc_runtimes)
  string(APPEND pages "- @subpage lib_${runtime}\n")
endforeach()
string(APPEND pages "*/\n\n/** @namespace vexa\n@brief Everything of Vexa: components, routines, types. */\n")
foreach(runtime IN LISTS vexa_doc_runtimes)
  get_target_property(export_name ${runtime} EXPORT_NAME)
  get_target_property(links ${runtime} INTERFACE_LINK_LIBRARIES)
  set(linked "")
  foreach(link IN LISTS links)
    if(link IN_LIST vexa_doc_runtimes)
      string(APPEND linked " @ref lib_${link} \"${link}\"")
    endif()
  endforeach()
  string(APPEND pages "/** @page lib_${runtime} ${runtime}\n\n${vexa_doc_${runtime}}\n\n")
  string(APPEND pages "CMake target `Vexa::${export_name}`, pkg-config `${runtime}`.")
  if(linked)
    string(APPEND pages " Its headers use:${linked}.")
  endif()
  string(APPEND pages "\n\n| Header (unit) | What |\n|---|---|\n")
  set(graph "")
  set(outside "")
  foreach(file IN LISTS vexa_doc_files_${runtime})
    string(REGEX REPLACE "^(${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR}/generated)/" "" name ${file})
    vexa_header_brief(${file} brief)
    string(APPEND pages "| @ref ${name} \"${name}\" | ${brief} |\n")
    string(APPEND graph "  \"${name}\" [URL=\"\\ref ${name}\"];\n")
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" target ${include})
      if(NOT DEFINED vexa_doc_owner_${target})
        continue()
      endif()
      set(owner ${vexa_doc_owner_${target}})
      if(owner STREQUAL runtime)
        string(APPEND graph "  \"${name}\" -> \"${target}\";\n")
      else()
        string(APPEND graph "  \"${name}\" -> \"${owner}\";\n")
        list(APPEND outside ${owner})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES outside)
  foreach(owner IN LISTS outside)
    string(APPEND graph "  \"${owner}\" [shape=box, style=filled, fillcolor=lightgrey, URL=\"\\ref lib_${owner}\"];\n")
  endforeach()
  string(APPEND pages "\n@section lib_${runtime}_graph Include graph\n\n")
  string(APPEND pages "Which header includes which; grey boxes are other libraries.\n\n")
  string(APPEND pages "@dot\ndigraph ${runtime} {\n  rankdir=LR;\n  node [shape=note, fontsize=10];\n${graph}}\n@enddot\n*/\n\n")
endforeach()
file(CONFIGURE OUTPUT ${VEXA_DOCS_GENERATED}/libraries.dox CONTENT "${pages}")

# The inputs: the README (main page), the pages of docs/, the library pages
# and the installed headers.
file(GLOB vexa_doc_md CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
set(inputs ${PROJECT_SOURCE_DIR}/README.md ${vexa_doc_md} ${VEXA_DOCS_GENERATED}/libraries.dox ${vexa_doc_headers})
list(JOIN inputs " \\\n                         " VEXA_DOCS_INPUT)

# The reference with graphs (target docs), and the one the test checks:
# the same pages and warnings, without the graphs of every file and class.
set(VEXA_DOCS_HAVE_DOT YES)
set(VEXA_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(VEXA_DOCS_GRAPHS YES)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
set(VEXA_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/reference_check)
set(VEXA_DOCS_GRAPHS NO)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile.check @ONLY)

add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs
  COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -E echo "API reference: ${PROJECT_BINARY_DIR}/docs/html/index.html"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Doxygen: the API reference"
  VERBATIM)

# The check of the reference's warnings against docs/undocumented.txt, as a
# test and as the target that removes the entries no longer warned about.
set(check_args
  -DDOXYGEN=$<TARGET_FILE:Doxygen::doxygen> -DDOXYFILE=${PROJECT_BINARY_DIR}/Doxyfile.check
  -DOUTPUT=${PROJECT_BINARY_DIR}/reference_check -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DGENERATED_DIR=${PROJECT_BINARY_DIR}/generated -DPAGES_DIR=${VEXA_DOCS_GENERATED}
  -DLIST=${PROJECT_SOURCE_DIR}/docs/undocumented.txt)
add_custom_target(reference_list
  COMMAND ${CMAKE_COMMAND} ${check_args} -DUPDATE=ON -P ${PROJECT_SOURCE_DIR}/tests/reference/check_reference.cmake
  COMMENT "Doxygen: removing documented declarations from docs/undocumented.txt"
  VERBATIM)
if(VEXA_BUILD_TESTS)
  add_test(NAME api_reference
           COMMAND ${CMAKE_COMMAND} ${check_args} -P ${PROJECT_SOURCE_DIR}/tests/reference/check_reference.cmake)
  set_tests_properties(api_reference PROPERTIES LABELS reference)
endif()
