# The areas depend one way. An area is a folder of the repository with a library declared by
# velmora_library (its core and its ui/ windows); the areas it may include are those its
# libraries name in DEPS, and the ones those reach. Fails, naming both areas:
#   - on two areas whose DEPS reach each other (a loop),
#   - on a file that includes a header of an area its own does not reach.
# And on a window file (under <area>/ui/) that holds SQL text or calls a connection: windows read
# their data through the cores.
#
# Run at configure time by the build, or alone over any tree with the same layout:
#   cmake -DVELMORA_AREAS_ROOT=<tree> -P cmake/areas.cmake

cmake_policy(SET CMP0057 NEW)

# Window files that still read their data themselves, until their reads move to the cores.
set(VELMORA_AREAS_SQL_PENDIENTES
  invoicing/ui/consfactventa.cpp
  payables/ui/consegresos.cpp
  purchases/ui/consultacompra.cpp
  salesforce/ui/conscotizacion.cpp)

# The libraries' DEPS, read from each area's CMakeLists.txt and ui/CMakeLists.txt.
function(velmora_areas_declared root out_areas)
  file(GLOB lists RELATIVE ${root} ${root}/*/CMakeLists.txt ${root}/*/ui/CMakeLists.txt)
  set(areas "")
  foreach(l ${lists})
    string(REGEX REPLACE "/.*" "" area ${l})
    file(READ ${root}/${l} text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "velmora_library\\([^)]*\\)" calls "${text}")
    foreach(c ${calls})
      if(NOT area IN_LIST areas)
        list(APPEND areas ${area})
        set(deps_${area} "")
      endif()
      string(REGEX REPLACE "[\n\t ]+" ";" words "${c}")
      set(in_deps OFF)
      foreach(w ${words})
        if(w MATCHES "^(DEPS)$")
          set(in_deps ON)
        elseif(w MATCHES "^(EXCLUDE|FILES|ALONE|DIR|WIDGETS)$")
          set(in_deps OFF)
        elseif(in_deps AND w MATCHES "^([a-z]+)_(core|ui)\\)?$")
          set(d ${CMAKE_MATCH_1})
          if(NOT d STREQUAL area AND NOT d IN_LIST deps_${area})
            list(APPEND deps_${area} ${d})
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  foreach(a ${areas})
    set(deps_${a} ${deps_${a}} PARENT_SCOPE)
  endforeach()
  set(${out_areas} ${areas} PARENT_SCOPE)
endfunction()

# Every area the given one reaches through DEPS.
function(velmora_areas_reach area out)
  set(reached "")
  set(todo ${deps_${area}})
  while(todo)
    list(POP_FRONT todo d)
    if(NOT d IN_LIST reached)
      list(APPEND reached ${d})
      list(APPEND todo ${deps_${d}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(velmora_check_areas root)
  velmora_areas_declared(${root} areas)
  foreach(a ${areas})
    velmora_areas_reach(${a} reach_${a})
  endforeach()
  # A loop: an area declares one that reaches it back (every such arrow is named).
  set(loops "")
  foreach(a ${areas})
    foreach(d ${deps_${a}})
      if(a IN_LIST reach_${d})
        list(APPEND loops "${a} and ${d} depend on each other (${a} declares ${d} in DEPS, and ${d} reaches ${a} through its own)")
      endif()
    endforeach()
  endforeach()
  if(loops)
    list(JOIN loops "\n  " text)
    message(FATAL_ERROR "Areas depend one way:\n  ${text}")
  endif()
  set(areas_regex "")
  string(REPLACE ";" "|" areas_regex "${areas}")
  set(errors "")
  # SQL text: a string that starts a statement, or names a table after FROM/JOIN.
  set(sql_regex "\"[ ]*(SELECT|INSERT INTO|UPDATE|DELETE FROM|EXECUTE PROCEDURE|EXECUTE BLOCK|MERGE INTO)[ \"]|\"[^\"]* (FROM|JOIN) [A-Z_][A-Z0-9_]*[ \"(]")
  # A connection called: its statements and queries, a transaction, a data set's command.
  # (A view's selectRow takes a row number; a connection's, a statement.)
  set(call_regex "(\\.|->)[ ]*(scalar|select|selectMaps|execute|executeImmediate|setCommandText)[ ]*\\(|(\\.|->)[ ]*selectRow[ ]*\\([ ]*($|QString|\"|t\\(|sql)|FbQuery|FbTransaction")
  foreach(a ${areas})
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/${a}/*.cpp ${root}/${a}/*.h)
    foreach(f ${files})
      file(STRINGS ${root}/${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${areas_regex})/")
      foreach(i ${incs})
        string(REGEX MATCH "\"((${areas_regex})/[^\"]*)\"" m "${i}")
        set(header ${CMAKE_MATCH_1})
        set(b ${CMAKE_MATCH_2})
        if(NOT b STREQUAL a AND NOT b IN_LIST reach_${a})
          list(APPEND errors "${f} includes ${header}: the ${a} area does not depend on ${b} (not in its DEPS); areas depend one way")
        endif()
      endforeach()
      if(f MATCHES "^[^/]+/ui/" AND NOT f IN_LIST VELMORA_AREAS_SQL_PENDIENTES)
        file(STRINGS ${root}/${f} sql REGEX "${sql_regex}")
        file(STRINGS ${root}/${f} calls REGEX "${call_regex}")
        # Named by the first piece that matched (a line may hold list separators).
        if(sql)
          string(REGEX MATCH "${sql_regex}" piece "${sql}")
          string(REGEX REPLACE "[\"(]" "" piece "${piece}")
          list(APPEND errors "${f} holds SQL text (${piece}): windows read their data through the area's core")
        endif()
        if(calls)
          string(REGEX MATCH "${call_regex}" piece "${calls}")
          list(APPEND errors "${f} calls a connection (${piece}): windows read their data through the area's core")
        endif()
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Area order:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND VELMORA_AREAS_ROOT)
  cmake_minimum_required(VERSION 3.25)
  velmora_check_areas(${VELMORA_AREAS_ROOT})
endif()
