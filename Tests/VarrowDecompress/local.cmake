# Round trips need the test encoders.
target_link_libraries(${TEST_TARGET} PRIVATE QuillEncode)
