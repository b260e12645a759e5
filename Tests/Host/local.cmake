# The end-to-end runs start the host program on the generated sample title.
target_link_libraries(${TEST_TARGET} PRIVATE SnorvelHostCore)
add_dependencies(${TEST_TARGET} snorvel sample_title)
# Fixture saves and the screen colours of the sample title.
add_dependencies(${TEST_TARGET} makesave)
target_include_directories(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tools/sampletitle)
# The label check of the sample title's writers.
target_link_libraries(${TEST_TARGET} PRIVATE ContentWriters)
