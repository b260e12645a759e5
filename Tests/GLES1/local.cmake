# The character pixel test writes character directories; the skinned one a model file.
target_link_libraries(${TEST_TARGET} PRIVATE ContentWriters VarrowWriter)
