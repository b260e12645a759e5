# The trick shape fuzz target's entry point, replayed over its seeds by a test.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Tests/Fuzz/trick_task.cpp)
