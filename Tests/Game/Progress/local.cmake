# Download tests write their content folders with the project's description writer
# and read the sample content package.
target_link_libraries(${TEST_TARGET} PRIVATE ContentWriters)
add_dependencies(${TEST_TARGET} sample_content)
