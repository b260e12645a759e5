# The states load the generated sample title.
add_dependencies(${TEST_TARGET} sample_title)
# The audio player tests write their sound files with the platform tests' helper.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Platform/AudioFiles.cpp)
