# The states load the generated sample title.
add_dependencies(${TEST_TARGET} sample_title)
