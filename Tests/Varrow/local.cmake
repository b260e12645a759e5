# Whole files are written with the model-file writer, and the command test runs quillcompress.
target_link_libraries(${TEST_TARGET} PRIVATE VarrowWriter)
add_dependencies(${TEST_TARGET} quillcompress)
target_compile_definitions(${TEST_TARGET} PRIVATE QUILLCOMPRESS_PATH="$<TARGET_FILE:quillcompress>")
# The recompression test packs a model of the generated sample title.
if(TARGET sample_title)
  add_dependencies(${TEST_TARGET} sample_title)
endif()
# The saved damaged model files, read on every road.
target_compile_definitions(${TEST_TARGET} PRIVATE MODEL_FINDINGS_DIR="${CMAKE_SOURCE_DIR}/Tests/Fuzz/findings")
