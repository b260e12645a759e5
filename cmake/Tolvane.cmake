# Shared build settings and helpers.

add_compile_options(-Wall -Wextra)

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

# tolvane_library(Name [SHARED] DIR folder [INCLUDES dirs…] [DEPS targets…])
# A library (static unless SHARED) of every .cpp/.c under DIR; public headers come from
# Include/ and INCLUDES.
function(tolvane_library name)
  cmake_parse_arguments(L "SHARED" "DIR" "INCLUDES;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${L_DIR}/*.c)
  if(L_SHARED)
    set(kind SHARED)
  else()
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Include ${CMAKE_SOURCE_DIR}/${L_DIR})
  foreach(inc ${L_INCLUDES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/${inc})
  endforeach()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# Static libraries that call into each other: repeat them on the link line.
function(tolvane_link_cycle)
  foreach(t ${ARGN})
    set_property(TARGET ${t} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
  endforeach()
endfunction()

# Every engine library, for test and benchmark programs.
set(TOLVANE_ALL_LIBS UI Framework GLES1 Graphics Scene Foundation Varrow Platform CACHE INTERNAL "")
