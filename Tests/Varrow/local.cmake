# Whole files are written with the model-file writer; round trips and the decoder helpers use
# the test encoders, and the command test runs quillcompress.
target_link_libraries(${TEST_TARGET} PRIVATE VarrowWriter QuillEncode)
add_dependencies(${TEST_TARGET} quillcompress)
target_compile_definitions(${TEST_TARGET} PRIVATE QUILLCOMPRESS_PATH="$<TARGET_FILE:quillcompress>")
