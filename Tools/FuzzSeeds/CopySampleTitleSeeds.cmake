# cmake -DFROM=SampleTitle -DTO=FuzzSeeds -P CopySampleTitleSeeds.cmake
# The sample title's images, sprite-sheet and character directories, trick shapes, catalogues
# and dress-up requirement files as fuzz seeds.
foreach(pair "png_read;*.png" "tex_read;*.tex" "chr_read;*.chr" "trick_task;trick_*.task"
             "catalogue_read;food.json" "catalogue_read;toys.json" "catalogue_read;hats.json"
             "catalogue_read;glasses.json" "catalogue_read;shirts.json" "catalogue_read;player_dogs.json"
             "catalogue_read;badges.json" "catalogue_read;micromods.json"
             "dressup_requirements;dressup_*.json")
  list(GET pair 0 target)
  list(GET pair 1 pattern)
  file(GLOB_RECURSE files ${FROM}/${pattern})
  if(NOT files)
    message(FATAL_ERROR "no ${pattern} files in ${FROM}")
  endif()
  file(MAKE_DIRECTORY ${TO}/${target})
  foreach(f ${files})
    file(RELATIVE_PATH name ${FROM} ${f})
    string(REPLACE "/" "-" name "${name}")
    configure_file(${f} ${TO}/${target}/sample-${name} COPYONLY)
  endforeach()
endforeach()
