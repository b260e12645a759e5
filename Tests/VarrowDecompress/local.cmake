# Round trips need the test encoders; whole files need the model-file writer
# and the tree comparison of the model-file tests.
target_link_libraries(${TEST_TARGET} PRIVATE QuillEncode)
if(TARGET VarrowWriter)
  target_link_libraries(${TEST_TARGET} PRIVATE VarrowWriter)
endif()
target_include_directories(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Varrow)
