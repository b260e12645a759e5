# The fixture-save test runs Tools/makesave.
add_dependencies(${TEST_TARGET} makesave)
