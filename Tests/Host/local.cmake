# The end-to-end runs start the host program on the generated sample title.
target_link_libraries(${TEST_TARGET} PRIVATE SnorvelHostCore)
add_dependencies(${TEST_TARGET} snorvel sample_title)
