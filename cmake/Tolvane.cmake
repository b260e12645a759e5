# Shared build settings and helpers.

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # CreateApp, the entry the platform finds by its C name, returns a C++ object by design.
  add_compile_options(-Wno-return-type-c-linkage)
endif()

# lld links the many test programs, each holding the whole game, in a fraction of the time.
find_program(TOLVANE_LLD ld.lld)
if(TOLVANE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(TOLVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(SANITIZE)
  message(STATUS "Sanitizers: ${SANITIZE}")
  add_compile_options(-fsanitize=${SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${SANITIZE})
  if(SANITIZE MATCHES "undefined")
    # GCC leaves float-to-integer overflow out of "undefined"; clang has it in.
    add_compile_options(-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
    add_link_options(-fsanitize=float-cast-overflow)
  endif()
  add_compile_definitions(TOLVANE_SANITIZE=1)
  if(SANITIZE MATCHES "thread")
    add_compile_definitions(TOLVANE_TSAN=1)
  endif()
endif()

# tolvane_library(Name [SHARED] DIR folder [HEADERS groups…] [INCLUDES dirs…] [DEPS targets…])
# A library (static unless SHARED) of every .cpp/.c under DIR, which is private to it.
# HEADERS are the library's header groups under Include/ (Tolvane/Scene, Varrow, …): each
# library gets an include root of its own in the build folder holding links to just its
# groups, so a target sees only the public headers of what it links.  INCLUDES are further
# public folders; DEPS what it links.
function(tolvane_library name)
  cmake_parse_arguments(L "SHARED" "DIR" "HEADERS;INCLUDES;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${L_DIR}/*.c)
  if(L_SHARED)
    set(kind SHARED)
  else()
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/${L_DIR})
  if(L_HEADERS)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    foreach(group ${L_HEADERS})
      get_filename_component(parent ${root}/${group} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/Include/${group} ${root}/${group} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC ${root})
  endif()
  foreach(inc ${L_INCLUDES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/${inc})
  endforeach()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TOLVANE_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY TOLVANE_LIBRARY_DIR_${name} ${L_DIR})
  set_property(GLOBAL PROPERTY TOLVANE_LIBRARY_HEADERS_${name} ${L_HEADERS})
  set_property(GLOBAL PROPERTY TOLVANE_LIBRARY_INCLUDES_${name} ${L_INCLUDES})
endfunction()

# Every engine library, for the game, benchmarks and fuzz targets.
set(TOLVANE_ALL_LIBS UI Framework GLES1 Graphics Scene Foundation Varrow Platform CACHE INTERNAL "")

# tolvane_layering_test(NAME test SOURCE_DIR dir CONFIG file)
# Writes the libraries' folders, header groups and what each links (at any depth) to CONFIG,
# and adds a test that fails when a library's sources or public headers include a header of
# a library it does not link, or another library's private header.
function(tolvane_layering_test)
  cmake_parse_arguments(T "" "NAME;CONFIG" "" ${ARGN})
  get_property(libs GLOBAL PROPERTY TOLVANE_LIBRARIES)
  set(text "set(LIBS ${libs})\n")
  foreach(lib ${libs})
    get_property(dir GLOBAL PROPERTY TOLVANE_LIBRARY_DIR_${lib})
    get_property(headers GLOBAL PROPERTY TOLVANE_LIBRARY_HEADERS_${lib})
    get_property(includes GLOBAL PROPERTY TOLVANE_LIBRARY_INCLUDES_${lib})
    set(linked ${lib})
    set(todo ${lib})
    while(todo)
      list(POP_FRONT todo current)
      get_target_property(deps ${current} LINK_LIBRARIES)
      foreach(dep ${deps})
        if(dep IN_LIST libs AND NOT dep IN_LIST linked)
          list(APPEND linked ${dep})
          list(APPEND todo ${dep})
        endif()
      endforeach()
    endwhile()
    string(APPEND text "set(DIR_${lib} \"${dir}\")\nset(HEADERS_${lib} ${headers})\n"
                       "set(INCLUDES_${lib} ${includes})\nset(LINKS_${lib} ${linked})\n")
  endforeach()
  file(WRITE ${T_CONFIG} "${text}")
  add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCONFIG=${T_CONFIG}
           -P ${CMAKE_SOURCE_DIR}/cmake/CheckLibraryIncludes.cmake)
endfunction()
