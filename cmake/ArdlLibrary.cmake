# How the program's libraries are declared and what the build checks about them.
#
# Every library sees only its own headers and those of the libraries it links:
# each one publishes an include root of its own under the build tree, holding
# a link to its folder under src/, so "common/core/colFile.h" resolves only
# for a target that links ardl_common_core. A missing link is a build error
# instead of a header that happens to be found.
#
# Every library also declares its layer. From the bottom:
#
#   common-core  the shared base (Qt Core at most) and the compiled-in resources
#   platform     the services that stand in for the operating system's
#   common-ui    the shared widgets
#   tool-core    a tool's UI-free logic and file I/O
#   tool-ui      a tool's pages and dialogs
#   frame        the main window that assembles the tools
#
# A library links only libraries of its own layer or below, and a tool's
# libraries never link another tool's. The control library (layer controls) is
# a plugin of its own: nothing of ours links it, and it links only header-only
# libraries of the common core, so the program and the plugin never each carry
# a copy of the same code. common-core and tool-core libraries are UI-free.

set(ARDL_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
set(ARDL_LAYERS common-core platform common-ui tool-core tool-ui frame)
set_property(GLOBAL PROPERTY ARDL_CORE_LIBRARIES "")
set_property(GLOBAL PROPERTY ARDL_LAYERED_LIBRARIES "")

# ardl_expose_folder(<target> <folder or single header, relative to src/>)
function(ardl_expose_folder target folder)
  get_target_property(type ${target} TYPE)
  set(root ${ARDL_INCLUDE_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${ARDL_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# ardl_set_layer(<target> <layer>)
#
# Gives a library made without ardl_add_library (the resources, the control
# library) its layer. A tool's layer names the tool after the first folder
# of the library's place under src/.
function(ardl_set_layer target layer)
  if(NOT layer IN_LIST ARDL_LAYERS AND NOT layer STREQUAL "controls")
    message(FATAL_ERROR "${target} declares the unknown layer \"${layer}\"; "
                        "one of: ${ARDL_LAYERS} controls")
  endif()
  set_property(TARGET ${target} PROPERTY ARDL_LAYER ${layer})
  if(layer MATCHES "^tool-")
    file(RELATIVE_PATH folder ${ARDL_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" tool "${folder}")
    set_property(TARGET ${target} PROPERTY ARDL_TOOL ${tool})
  endif()
  if(layer STREQUAL "common-core" OR layer STREQUAL "tool-core")
    set_property(GLOBAL APPEND PROPERTY ARDL_CORE_LIBRARIES ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY ARDL_LAYERED_LIBRARIES ${target})
endfunction()

# ardl_add_library(<target> LAYER <layer> [CORE] [INTERFACE] SOURCES ... [PUBLIC ...] [PRIVATE ...])
#
# Declares a static library from the current folder, in one of the layers
# above. CORE marks a platform library UI-free as well: the configure fails
# if a UI-free library reaches Qt Gui, Qt Widgets or a ui library, directly
# or through any library it links.
function(ardl_add_library target)
  cmake_parse_arguments(L "CORE;INTERFACE" "LAYER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_LAYER)
    message(FATAL_ERROR "${target} declares no layer (LAYER <one of: ${ARDL_LAYERS}>)")
  endif()
  file(RELATIVE_PATH folder ${ARDL_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  if(L_INTERFACE)
    add_library(${target} INTERFACE ${L_SOURCES})
    target_link_libraries(${target} INTERFACE ${L_PUBLIC})
  else()
    add_library(${target} STATIC ${L_SOURCES})
    target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  endif()
  ardl_expose_folder(${target} ${folder})
  ardl_set_layer(${target} ${L_LAYER})
  get_property(cores GLOBAL PROPERTY ARDL_CORE_LIBRARIES)
  if(L_CORE AND NOT target IN_LIST cores)
    set_property(GLOBAL APPEND PROPERTY ARDL_CORE_LIBRARIES ${target})
  endif()
endfunction()

# The libraries a target links itself, by their real names.
function(ardl_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(result "")
  foreach(link IN LISTS links)
    # Private links of a static library show as $<LINK_ONLY:name>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^\\$<" OR link STREQUAL "" OR NOT TARGET ${link})
      continue()
    endif()
    get_target_property(aliased ${link} ALIASED_TARGET)
    if(aliased)
      set(link ${aliased})
    endif()
    list(APPEND result ${link})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every library a target reaches through its links, itself excluded.
function(ardl_collect_links target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    ardl_direct_links(${current} links)
    foreach(link IN LISTS links)
      if(NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# "tool-ui" for a library of a layer, "rename tool-ui" for a tool's.
function(ardl_layer_label target out)
  get_target_property(layer ${target} ARDL_LAYER)
  get_target_property(tool ${target} ARDL_TOOL)
  if(tool)
    set(${out} "${tool} ${layer}" PARENT_SCOPE)
  else()
    set(${out} "${layer}" PARENT_SCOPE)
  endif()
endfunction()

# Run once every library is declared, the tests' and benchmarks' helpers
# included. Stops the configure on a link to a higher layer, a link between
# two tools, a link into or out of the control library other than to a
# header-only common-core library, a link to a helper of the tests, and a
# UI-free library that reaches widgets through any chain of links.
function(ardl_check_layers)
  get_property(libraries GLOBAL PROPERTY ARDL_LAYERED_LIBRARIES)
  foreach(lib IN LISTS libraries)
    get_target_property(layer ${lib} ARDL_LAYER)
    get_target_property(tool ${lib} ARDL_TOOL)
    list(FIND ARDL_LAYERS "${layer}" rank)
    ardl_layer_label(${lib} label)
    ardl_direct_links(${lib} links)
    foreach(link IN LISTS links)
      get_target_property(linkLayer ${link} ARDL_LAYER)
      if(NOT linkLayer)
        get_target_property(linkType ${link} TYPE)
        # An object library is a part of the one that links it (the objects
        # qt_add_resources makes for a resource library).
        if(link MATCHES "^ardl_" AND NOT linkType STREQUAL "OBJECT_LIBRARY")
          message(FATAL_ERROR "${lib} (${label}) links ${link}, which is no library of the program "
                              "(a helper of the tests or benchmarks)")
        endif()
        continue()   # not one of ours: Qt, libzip, libcurl, ...
      endif()
      get_target_property(linkTool ${link} ARDL_TOOL)
      get_target_property(linkType ${link} TYPE)
      list(FIND ARDL_LAYERS "${linkLayer}" linkRank)
      ardl_layer_label(${link} linkLabel)
      if(layer STREQUAL "controls")
        if(NOT linkLayer STREQUAL "common-core" OR NOT linkType STREQUAL "INTERFACE_LIBRARY")
          message(FATAL_ERROR "${lib} (controls) links ${link} (${linkLabel}): the control library "
                              "links only header-only common-core libraries")
        endif()
      elseif(linkLayer STREQUAL "controls")
        message(FATAL_ERROR "${lib} (${label}) links ${link} (controls): the program links nothing "
                            "of the control library, it loads the plugin")
      elseif(linkRank GREATER rank)
        message(FATAL_ERROR "${lib} (${label}) links ${link} (${linkLabel}), a higher layer")
      elseif(tool AND linkTool AND NOT tool STREQUAL linkTool)
        message(FATAL_ERROR "${lib} (${label}) links ${link} (${linkLabel}) of another tool")
      endif()
    endforeach()
  endforeach()

  get_property(cores GLOBAL PROPERTY ARDL_CORE_LIBRARIES)
  foreach(core IN LISTS cores)
    ardl_collect_links(${core} reached)
    foreach(lib IN LISTS reached)
      set(reachedLayer "")
      if(TARGET ${lib})
        get_target_property(reachedLayer ${lib} ARDL_LAYER)
      endif()
      if(lib MATCHES "^Qt6?::(Gui|Widgets|OpenGL|Test)$"
         OR reachedLayer MATCHES "^(common-ui|tool-ui|frame|controls)$")
        message(FATAL_ERROR "${core} is a UI-free core library but reaches ${lib}")
      endif()
    endforeach()
  endforeach()
endfunction()

# ardl_add_subdirectories(<folder> ...): every listed folder must hold a
# CMakeLists.txt; a misspelt or missing one stops the configure.
function(ardl_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Source folder ${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
