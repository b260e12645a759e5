# Character directories are written with the project's writers; skinned models with the
# model-file writer.
target_link_libraries(${TEST_TARGET} PRIVATE ContentWriters VarrowWriter)
# The generated sample title is read by the logo test.
if(TARGET sample_title)
  add_dependencies(${TEST_TARGET} sample_title)
endif()
