# The decoder helpers are checked against streams of the test encoders; file round trips use the
# model-file writer and the tree comparison of the model-file tests.
target_link_libraries(${TEST_TARGET} PRIVATE QuillEncode)
if(TARGET VarrowWriter)
  target_link_libraries(${TEST_TARGET} PRIVATE VarrowWriter)
endif()
target_include_directories(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tests/Varrow ${CMAKE_SOURCE_DIR}/Tests/VarrowAnim)
