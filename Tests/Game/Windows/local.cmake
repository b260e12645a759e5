# The trick shape fuzz target's entry point, replayed over its seeds by a test.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tests/Fuzz/trick_task.cpp)
# The catalogue fuzz target's entry point, replayed over its seeds by a test.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tests/Fuzz/catalogue_read.cpp)
# Both targets share this program: the catalogue one's entry point gets its own name.
set_source_files_properties(${CMAKE_SOURCE_DIR}/Tests/Fuzz/catalogue_read.cpp PROPERTIES
  COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=CatalogueFuzzTestOneInput")
