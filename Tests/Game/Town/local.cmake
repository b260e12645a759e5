# The screen colours of the sample title.
target_include_directories(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tools/sampletitle)
