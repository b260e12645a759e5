# The screenshot tests recognise the arena by the sample title's screen colours.
target_include_directories(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tools/sampletitle)
