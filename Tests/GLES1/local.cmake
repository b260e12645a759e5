# The character pixel test writes character directories.
target_link_libraries(${TEST_TARGET} PRIVATE ContentWriters)
