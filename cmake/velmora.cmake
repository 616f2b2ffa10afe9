# Shared helpers: every library of the program is built the same way.
set(VELMORA_PCH
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime>
  <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>
  <vector> <string> <memory> <functional> <optional>)
set(VELMORA_PCH_WIDGETS ${VELMORA_PCH} <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QMainWindow>)

set_property(GLOBAL PROPERTY VELMORA_LIBRARIES "")

function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Our own libraries are object libraries: every object reaches the programs that link them, so
# the window and data-module registrations are kept. Programs link each library directly.
function(velmora_wrap out)
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

# velmora_library(NAME [WIDGETS] SOURCES_GLOB dir DEPS libs...)
# Builds a static library from every .cpp of the given folder; the folder is the include root.
function(velmora_library name)
  cmake_parse_arguments(ARG "WIDGETS" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  velmora_wrap(deps ${ARG_DEPS})
  target_link_libraries(${name} PUBLIC ${deps})
  velmora_warnings(${name})
  if(ARG_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${VELMORA_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${VELMORA_PCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# Links every library of the program.
# The whole program is one shared library, velmora_prog, made of every object library once; the
# executable, the tests and the benchmarks link it (one big link instead of one per program).
function(velmora_program_library)
  get_property(libs GLOBAL PROPERTY VELMORA_LIBRARIES)
  add_library(velmora_prog SHARED)
  foreach(lib ${libs})
    target_link_libraries(velmora_prog PUBLIC ${lib})
  endforeach()
  set_target_properties(velmora_prog PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Calls inside the library bind to its own functions at link time, not by name at start-up.
  target_link_options(velmora_prog PRIVATE -Wl,-Bsymbolic-functions -Wl,--as-needed)
endfunction()

function(velmora_link_all target)
  target_link_libraries(${target} PRIVATE velmora_prog)
endfunction()
