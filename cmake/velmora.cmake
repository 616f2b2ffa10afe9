# Shared helpers: every library of the program is built the same way.
set(VELMORA_PCH
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime>
  <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>
  <vector> <string> <memory> <functional> <optional>)
set(VELMORA_PCH_WIDGETS ${VELMORA_PCH} <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QMainWindow>)

# Unity builds (several sources compiled as one) by default; -DVELMORA_UNITY=OFF compiles each
# file alone, as when checking that every file includes what it uses.
option(VELMORA_UNITY "Compile each library's sources in batches" ON)
set(VELMORA_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
include(${CMAKE_CURRENT_LIST_DIR}/unity-alone.cmake OPTIONAL)

set_property(GLOBAL PROPERTY VELMORA_PLATFORM_LIBRARIES "")
set_property(GLOBAL PROPERTY VELMORA_CORE_LIBRARIES "")
set_property(GLOBAL PROPERTY VELMORA_UI_LIBRARIES "")

# The soname (the ABI) of a library file the program loads on first use, in var.
function(velmora_soname var lib)
  get_filename_component(real ${lib} REALPATH)
  execute_process(COMMAND ${CMAKE_READELF} -d ${real} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  string(REGEX MATCH "Library soname: \\[([^]]+)\\]" m "${out}")
  if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "No soname found in ${lib}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A folder of stand-ins for every Qt Widgets header, each an #error, searched before Qt's own
# folders by the core libraries: a core file that includes a widget header does not build. The
# Widgets global header stays reachable, since Qt's print support (QPrinter) names it.
function(velmora_widget_guard out)
  set(guard ${CMAKE_BINARY_DIR}/widget-guard)
  get_target_property(incs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(dir "")
  foreach(i ${incs})
    if(i MATCHES "/QtWidgets$" AND IS_DIRECTORY ${i})
      set(dir ${i})
    endif()
  endforeach()
  if(dir AND NOT EXISTS ${guard}/done)
    file(GLOB headers RELATIVE ${dir} ${dir}/*)
    foreach(h ${headers})
      if(NOT h MATCHES "^qtwidgets(global|-config|exports)\\.h$" AND NOT IS_DIRECTORY ${dir}/${h})
        set(text "#error \"${h} is a widget header: windows belong in the area's _ui library, not in a core one\"\n")
        if(NOT h STREQUAL "QtWidgets") # the bare module header would clash with the folder
          file(WRITE ${guard}/${h} "${text}")
        endif()
        file(WRITE ${guard}/QtWidgets/${h} "${text}")
      endif()
    endforeach()
    file(WRITE ${guard}/done "")
  endif()
  set(${out} ${guard} PARENT_SCOPE)
endfunction()
velmora_widget_guard(VELMORA_WIDGET_GUARD)

# The precompiled headers: one for the core libraries and one for the window libraries, made by
# the first library of each kind and reused by the others (one compilation each, not one per
# library; the definitions that differ between libraries do not reach these headers).
function(velmora_pch name kind)
  get_property(donor GLOBAL PROPERTY VELMORA_PCH_${kind})
  if(donor)
    target_precompile_headers(${name} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${name} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY VELMORA_PCH_${kind} ${name})
  endif()
endfunction()

# velmora_library(NAME [WIDGETS] [DIR dir] [EXCLUDE files...] [FILES files...] [ALONE files...] DEPS libs...)
# ALONE: sources kept out of the unity batches (their file-local names clash with a neighbour's).
# An object library of every .cpp and .h of the folder less EXCLUDE, or of FILES alone; the
# repository root is the include root. Without WIDGETS it is a core library: no widget header
# builds in it. Object libraries keep every object, so the window and data-module registrations
# reach the programs.
function(velmora_library name)
  cmake_parse_arguments(ARG "WIDGETS" "DIR" "DEPS;EXCLUDE;FILES;ALONE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_FILES)
    list(TRANSFORM ARG_FILES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    foreach(x ${ARG_EXCLUDE})
      list(REMOVE_ITEM srcs ${ARG_DIR}/${x})
    endforeach()
  endif()
  add_library(${name} OBJECT ${srcs})
  foreach(x ${ARG_ALONE} ${VELMORA_ALONE_${name}})
    if(NOT IS_ABSOLUTE ${x})
      set(x ${ARG_DIR}/${x})
    endif()
    set_source_files_properties(${x} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  # Several sources a compilation: the Qt headers are read once a batch, not once a file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${VELMORA_UNITY} UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velmora_warnings(${name})
  if(ARG_WIDGETS)
    velmora_pch(${name} ui ${VELMORA_PCH_WIDGETS})
    set_property(GLOBAL APPEND PROPERTY VELMORA_UI_LIBRARIES ${name})
  else()
    target_include_directories(${name} BEFORE PRIVATE ${VELMORA_WIDGET_GUARD})
    velmora_pch(${name} core ${VELMORA_PCH})
    if(name STREQUAL "platform_core")
      set_property(GLOBAL APPEND PROPERTY VELMORA_PLATFORM_LIBRARIES ${name})
    else()
      set_property(GLOBAL APPEND PROPERTY VELMORA_CORE_LIBRARIES ${name})
    endif()
  endif()
endfunction()

# Every symbol resolved at the library's own link (a core that calls into a window layer fails
# there); calls inside a library bind to its own functions at link time, not by name at start-up.
function(velmora_shared_options lib)
  target_link_options(${lib} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic-functions -Wl,--as-needed)
endfunction()

# The program as shared libraries, each object library in exactly one of them:
#   velmora_platform  the platform core (no Qt Widgets)
#   velmora_core      every area's core
#   velmora_prog      the window layers; the tests of windows link this one
#   velmora_db        the schema and demo tools (db/): tests, benchmarks and make-databases only
# One link per library instead of one per program keeps the build short.
function(velmora_program_libraries)
  foreach(kind platform core ui)
    string(TOUPPER ${kind} upper)
    get_property(libs GLOBAL PROPERTY VELMORA_${upper}_LIBRARIES)
    if(kind STREQUAL "ui")
      set(shared velmora_prog)
    else()
      set(shared velmora_${kind})
    endif()
    add_library(${shared} SHARED)
    foreach(lib ${libs})
      target_link_libraries(${shared} PUBLIC ${lib})
    endforeach()
    set_target_properties(${shared} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    velmora_shared_options(${shared})
  endforeach()
  target_link_libraries(velmora_core PUBLIC velmora_platform)
  target_link_libraries(velmora_prog PUBLIC velmora_core)
  # What links the windows finds the views module (platform/vistasqt.h) built.
  add_dependencies(velmora_prog velmora_vistas)
  add_library(velmora_db SHARED)
  target_link_libraries(velmora_db PUBLIC db velmora_platform)
  set_target_properties(velmora_db PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  velmora_shared_options(velmora_db)
endfunction()

# The program's own executables (the program, the walk driver, the start-up benchmark's program
# side) hold every library's objects themselves instead of loading the three shared libraries:
# their calls bind at link time, nothing of them is exported, and the start maps and relocates
# three libraries fewer. The tests and the other benchmarks keep linking the shared libraries.
function(velmora_program_executable target)
  target_link_libraries(${target} PRIVATE velmora_programa)
  add_dependencies(${target} velmora_vistas)
  foreach(kind PLATFORM CORE UI)
    get_property(libs GLOBAL PROPERTY VELMORA_${kind}_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${libs})
  endforeach()
endfunction()
