# cmake -DFROM=<build folder> -P CheckSharedContent.cmake
# Fails clearly when the build folder a build takes its generated content from has none.
foreach(stamp SampleTitle.stamp SampleContent.stamp FuzzSeeds.stamp)
  if(NOT EXISTS ${FROM}/${stamp})
    message(FATAL_ERROR "No generated content in ${FROM} (${stamp} is missing): build it there first")
  endif()
endforeach()
